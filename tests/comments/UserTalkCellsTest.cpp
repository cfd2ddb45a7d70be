/*
 * Checks the row heights, texts and layout of the comment row and of the notice row, which adds a
 * quote of the answered comment. Heights are computed from a model and a table without a row, then
 * given to a real row as its frame, so the computed height and the layout have to agree. A fixed
 * text measurer replaces the real one during each test, which makes the expected heights plain
 * sums.
 */
#include "comments/QVUserTalkNoticeViewCell.h"
#include "comments/QVUserTalkViewCell.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

namespace {

// With the fixed measurer a line of the 15-point font is 18 high, of the 14-point font 16.8;
// a CJK character is one em wide.
class UserTalkCellsTest : public ManualClockTest {
protected:
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    // The measurer is installed for the whole process, so it has to be put back or later tests
    // would measure with it.
    void TearDown() override { gfx::TextMeasurer::resetForTesting(); }

    // Votes, quote and note stay unset, so a test sets just the parts it is about. Passing nullopt
    // gives a row without a source line.
    static QVUserTalkModel record(const std::string& content, std::optional<std::string> source = "来自网页") {
        QVUserTalkModel model;
        model.userName = "江边看球";
        model.date = "2026-12-14 10:30";
        model.content = gfx::AttributedString(content);
        model.source = std::move(source);
        return model;
    }

    std::shared_ptr<ui::TableView> table = ui::TableView::create({0, 0, 320, 480});
};

TEST_F(UserTalkCellsTest, ARowIsAsHighAsItsNameTextAndSourcePlusTheGaps) {
    struct Case {
        const char* what;
        QVUserTalkModel model;
        double height;
    };
    // 288 points of text width: 19 CJK characters to a line of 15 points.
    const std::vector<Case> cases = {
        {"one line", record("好球"), 18 + 18 + 16.8 + 66},
        {"no source, no votes", record("好球", std::nullopt), 18 + 18 + 66},
        {"two lines", record("一二三四五六七八九十一二三四五六七八九十"), 18 + 36 + 16.8 + 66},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(QVUserTalkViewCell::tableViewHeightByModel(*table, c.model), c.height) << c.what;
    // A long name or source stays one line.
    auto longName = record("好球");
    longName.userName = std::string(60, 'n');
    longName.source = std::string(200, 's');
    EXPECT_DOUBLE_EQ(QVUserTalkViewCell::tableViewHeightByModel(*table, longName), 18 + 18 + 16.8 + 66);
}

TEST_F(UserTalkCellsTest, ANoticeRowAddsItsQuoteBelowTheText) {
    auto model = record("好球");
    model.reply = "对\"今天打得好\"的回复";  // 9 CJK + 2 Latin: one line of the 272-point quote width
    // The quote adds 16 + 18 + 8 = 42 points. Without a quote the line of 18 falls away but the 24
    // points around it remain, so the notice row stays higher than the comment row.
    EXPECT_DOUBLE_EQ(QVUserTalkNoticeViewCell::tableViewHeightByModel(*table, model),
                     QVUserTalkViewCell::tableViewHeightByModel(*table, model) + 16 + 18 + 8);
    model.reply.reset();
    EXPECT_DOUBLE_EQ(QVUserTalkNoticeViewCell::tableViewHeightByModel(*table, model),
                     QVUserTalkViewCell::tableViewHeightByModel(*table, model) + 16 + 8);
}

TEST_F(UserTalkCellsTest, ANoticeRowShowsNoVotesAndItsNoteOnlyWithAnInfo) {
    auto row = QVTableViewCell::create<QVUserTalkNoticeViewCell>(ui::TableViewCellStyle::Default, "n");
    auto model = record("说得对");
    model.praiseNum = "5";
    model.disgustNum = "1";
    model.reply = "对\"好\"的回复";
    row->setTalkModel(model);
    // The model does carry votes, and the comment row below shows them from the same model, so it
    // is the notice row that leaves the buttons out.
    EXPECT_FALSE(row->praiseButton());
    EXPECT_FALSE(row->disgustButton());
    EXPECT_EQ(row->link2View(), row->contentNoticeLinkView());
    EXPECT_EQ(row->contentNoticeLabel()->text(), "对\"好\"的回复");
    EXPECT_EQ(row->lockedLabel()->text(), "");
    model.info = "该回复已被屏蔽";
    // The same row is filled a second time, as happens when a table reuses it; the note has to
    // follow the new model.
    row->setTalkModel(model);
    EXPECT_EQ(row->lockedLabel()->text(), "该回复已被屏蔽");

    auto plain = QVTableViewCell::create<QVUserTalkViewCell>(ui::TableViewCellStyle::Default, "p");
    plain->setTalkModel(model);
    ASSERT_TRUE(plain->praiseButton());
    EXPECT_EQ(plain->praiseButton()->titleForState(ui::ControlStates::Normal), "5");
    EXPECT_EQ(plain->disgustButton()->titleForState(ui::ControlStates::Normal), "1");
    EXPECT_EQ(plain->sourceLabel()->text(), "来自网页");
}

TEST_F(UserTalkCellsTest, TheSourceSitsBelowTheQuoteOfANotice) {
    auto row = QVTableViewCell::create<QVUserTalkNoticeViewCell>(ui::TableViewCellStyle::Default, "n");
    auto model = record("说得对");
    model.reply = "对\"好\"的回复";
    model.info = "已屏蔽";
    row->setTalkModel(model);
    // The row needs its computed height and a layout pass before its frames mean anything. The
    // quote box then starts exactly 8 points below the text, and the source keeps at least 8
    // points from the box.
    row->setFrame({0, 0, 320, QVUserTalkNoticeViewCell::tableViewHeightByModel(*table, model)});
    row->layoutIfNeeded();
    const auto box = row->contentNoticeBackgroundView()->frame();
    EXPECT_DOUBLE_EQ(box.minY(), row->contentLabel()->frame().maxY() + 8);
    EXPECT_GE(row->sourceLabel()->frame().minY(), box.maxY() + 8);
    EXPECT_TRUE(ui::renderToPNG(row, qvtest::appHome() / "talk-notice-row.png"));
}

}  // namespace
