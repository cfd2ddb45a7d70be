/*
 * Builds table rows from JSON entries and checks what a reader would see and touch: which parts
 * show, how tall the row is, its colours and speaker name, the guess box and the tap callbacks. An
 * entry is made from JSON and its show type picks the visible parts; the row is then sized by the
 * static height method, filled and laid out before its views are inspected. The fixture installs a
 * fixed text measurer first, because the expected heights are computed from the font size alone.
 */
#include "coins/GuessElement.h"
#include "core/AppConfig.h"
#include "match/LiveTextElement.h"
#include "match/QVLiveTextTableVCell.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using fnd::Json;

std::shared_ptr<LiveTextElement> entryOf(const Json& dic) { return BaseObject::create<LiveTextElement>(dic); }

// Builds a question with ids and option names counted from 1, all at odds 1.8, so two options give
// 选项1 and 选项2. The tests pass it on through dump(), since an entry takes guess_data as a string
// holding JSON and not as a nested object.
Json guessQuestion(const char* status, int options) {
    Json items = Json::array();
    for (int i = 0; i < options; ++i) {
        items.push_back({{"id", std::to_string(i + 1)}, {"optName", "选项" + std::to_string(i + 1)}, {"odds", "1.8"}});
    }
    return {{"title", "谁先得分"}, {"description", ""}, {"status", status}, {"terminaltime", "2099-01-01 00:00:00"},
            {"answer_id", "1"}, {"items", items}};
}

class LiveTextRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any height is computed: the arithmetic in the height test holds for
        // this measurer's glyph widths and line heights.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        table = ui::TableView::create({0, 0, 375, 600});
    }
    // A row laid out for the entry at the table's width.
    std::shared_ptr<QVLiveTextTableVCell> rowFor(const std::shared_ptr<LiveTextElement>& entry) {
        auto cell = QVLiveTextTableVCell::create();
        // The height is worked out before the item is set, and the call also stores it in the
        // entry's infoCellHeight. Frame, item and layout follow in that order so that the subview
        // frames the tests read belong to this entry at this width.
        cell->setFrame({0, 0, 375, QVLiveTextTableVCell::tableviewCellHeightWithLiveTextItem(*entry, *table)});
        cell->setCellItem(entry);
        cell->layoutIfNeeded();
        return cell;
    }
    std::shared_ptr<ui::TableView> table;
};

TEST_F(LiveTextRowTest, EachShowTypeShowsItsParts) {
    // The flags say which views must be visible for the type. Type 4 shows the guess box in place
    // of the text. Type 5 is an entry whose text is only spaces: it shows nothing, speaker and box
    // included, even though it carries a link.
    struct Case {
        Json dic;
        int type;
        bool text, guess, speaker;
    } cases[] = {
        {{{"live_text", "开球"}, {"user_chn", "主播"}}, 0, true, false, true},
        {{{"live_text", "看图"}, {"img_url", "http://img.qv.quorvex.test/1.jpg"}}, 1, true, false, true},
        {{{"live_text", "战报"}, {"text_url", "http://www.qv.quorvex.test/a.htm"}}, 2, true, false, true},
        {{{"live_text", "去竞猜"}, {"guess_text", "竞猜"}}, 3, true, false, true},
        {{{"live_text", "竞猜题"}, {"guess_data", guessQuestion("normal", 2).dump()}}, 4, false, true, true},
        {{{"live_text", "  "}, {"text_url", "http://www.qv.quorvex.test/a.htm"}}, 5, false, false, false},
    };
    for (const auto& c : cases) {
        const auto entry = entryOf(c.dic);
        // Stops here on a wrong type, since the visibility checks below would then fail for a
        // reason that is harder to read.
        ASSERT_EQ(entry->infoShowType, c.type) << c.dic.dump();
        const auto row = rowFor(entry);
        EXPECT_EQ(!row->cellContentText->isHidden(), c.text) << c.type;
        EXPECT_EQ(!row->cellGuessV->isHidden(), c.guess) << c.type;
        EXPECT_EQ(!row->cellUser->isHidden(), c.speaker) << c.type;
        EXPECT_EQ(!row->cellBoxBgV->isHidden(), c.speaker) << c.type;
        EXPECT_TRUE(row->cellContentImage->isHidden());
        if (c.text) {
            // The text starts 15 points inside the box, which itself starts at 50.
            EXPECT_EQ(row->cellContentText->frame().origin.x, 65);
            EXPECT_EQ(row->cellBoxBgV->frame().origin.x, 50);
            EXPECT_EQ(row->cellBoxBgV->frame().origin.y, 5);
        }
    }
}

TEST_F(LiveTextRowTest, HeightsHaveAMinimumAreCachedAndEmptyEntriesTakeNone) {
    const auto shortEntry = entryOf({{"live_text", "好球"}});
    // One line plus the 15 points of padding used below would come to less than 40 at a font size
    // of 14 (17 + 15 = 32), so this is the minimum and not a measured height.
    EXPECT_EQ(QVLiveTextTableVCell::tableviewCellHeightWithLiveTextItem(*shortEntry, *table), 40);
    EXPECT_EQ(shortEntry->infoCellHeight, 40);

    // 300 points of text width: 60 CJK characters make several lines of the row's font.
    std::string text;
    for (int i = 0; i < 60; ++i) text += "球";
    const auto longEntry = entryOf({{"live_text", text}});
    const double size = AppConfig::fontCustomWithSize(14).pointSize();
    // Each CJK character counts as one font size wide and each line as 1.2 font sizes high. At a
    // size of 14, for example, 300 / 14 gives 21 characters to a line, 60 characters need 3 lines,
    // 50.4 rounds up to 51, and the row is 66 high.
    const double lines = std::ceil(60 / std::floor(300 / size));
    EXPECT_DOUBLE_EQ(QVLiveTextTableVCell::tableviewCellHeightWithLiveTextItem(*longEntry, *table),
                     std::ceil(lines * size * 1.2) + 15);  // labels fit to whole points

    longEntry->infoCellHeight = 77;  // cached: the text is not measured again
    EXPECT_EQ(QVLiveTextTableVCell::tableviewCellHeightWithLiveTextItem(*longEntry, *table), 77);

    // Empty text gives 0 and not the minimum of 40, so such an entry takes no room in the table.
    const auto empty = entryOf({{"live_text", ""}});
    EXPECT_EQ(QVLiveTextTableVCell::tableviewCellHeightWithLiveTextItem(*empty, *table), 0);
    EXPECT_EQ(empty->infoCellHeight, 0);
}

TEST_F(LiveTextRowTest, SpeakerFallsBackOnTheUserAndTheFontReturnsToRegular) {
    // An empty sn_team_name counts as none, so the name comes from user_chn. The link makes the
    // text bold, and blue when no text_color is given.
    auto row = rowFor(entryOf({{"live_text", "链接"}, {"text_url", "http://a.quorvex.test"}, {"sn_team_name", ""},
                               {"user_chn", "小编"}}));
    EXPECT_EQ(row->cellUser->text(), "小编");
    EXPECT_EQ(row->cellContentText->font().weight(), gfx::Font::Weight::Bold);
    EXPECT_EQ(row->cellContentText->textColor(), gfx::Color::blue());
    // The same row is filled a second time, as a reused table cell is. The bold font of the link
    // must be undone by setCellItem, or it would stay on plain text. With both names present the
    // team name wins.
    row->setCellItem(entryOf({{"live_text", "普通"}, {"sn_team_name", "青山联"}, {"user_chn", "小编"}}));
    EXPECT_EQ(row->cellUser->text(), "青山联");
    EXPECT_NE(row->cellContentText->font().weight(), gfx::Font::Weight::Bold);

    // A valid text_color replaces the link's blue. One that can't be read as hex, such as zz, is
    // ignored, and the guess entry below keeps its own red.
    const auto colored = rowFor(entryOf({{"live_text", "红字"}, {"text_url", "http://a.quorvex.test"}, {"text_color", "00AA00"}}));
    EXPECT_EQ(colored->cellContentText->textColor(), gfx::Color::rgb255(0, 0xAA, 0));
    const auto badColor = rowFor(entryOf({{"live_text", "坏色"}, {"guess_text", "猜"}, {"text_color", "zz"}}));
    EXPECT_EQ(badColor->cellContentText->textColor(), gfx::Color::red());
}

TEST_F(LiveTextRowTest, GuessBoxStandsTwoOptionsToARowAndNamesItsState) {
    const auto row = rowFor(entryOf({{"live_text", "竞猜"}, {"guess_data", guessQuestion("normal", 3).dump()}}));
    std::vector<std::shared_ptr<ui::Button>> options;
    for (const auto& sub : row->cellGuessV->subviews()) {
        // A height of 40 tells the option buttons from the rule button, which is a subview of the
        // same box.
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub); button && button->frame().size.height == 40) {
            options.push_back(button);
        }
    }
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0]->frame().origin.y, options[1]->frame().origin.y);
    EXPECT_GT(options[2]->frame().origin.y, options[0]->frame().origin.y);
    // The third option begins a new row at the left edge, while the first two share one y.
    EXPECT_EQ(options[2]->frame().origin.x, 5);
    EXPECT_EQ(options[0]->titleForState(ui::ControlStates::Normal), std::optional<std::string>("选项1(1.8)"));

    struct Case {
        const char* status;
        bool cutOff;
        const char* text;
    } cases[] = {{"opened", false, "已开奖"}, {"re_opened", false, "已开奖"}, {"normal", false, "投注中"},
                 {"normal", true, "已截止"},  {"drop", false, "流盘"},        {"stop", false, "已截止"},
                 {"", false, "不能投注"},     {"closed", false, "不能投注"}};
    // The cut-off flag turns a normal question into 已截止, the text a stopped one has as well. An
    // empty or unknown status reads 不能投注.
    for (const auto& c : cases) {
        GuessElement question;
        question.elementStatus = c.status;
        question.elementIsCutOff = c.cutOff;
        EXPECT_EQ(QVLiveTextTableVCell::guessStateText(question), c.text) << c.status;
    }
}

TEST_F(LiveTextRowTest, TapsBecomeTheInstalledCallbacks) {
    struct Case {
        Json dic;
        int kind;  // -1: no call
        std::optional<std::string> link;
    } cases[] = {
        {{{"live_text", "a"}, {"text_url", "http://www.qv.quorvex.test/a.htm"}}, 0, "http://www.qv.quorvex.test/a.htm"},
        {{{"live_text", "b"}, {"guess_text", "猜"}}, 1, std::nullopt},
        {{{"live_text", "c"}, {"img_url", "http://img.qv.quorvex.test/c.jpg"}}, 2, "http://img.qv.quorvex.test/c.jpg"},
        {{{"live_text", "d"}}, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto row = rowFor(entryOf(c.dic));
        row->tapLabLink();  // nothing installed: nothing happens
        // Reset for each case, so that -1 after the tap proves that the plain entry made no call.
        int kind = -1;
        std::optional<std::string> link;
        row->TapLinkBlock = [&](const std::optional<std::string>& url, int k, ui::View&) {
            kind = k;
            link = url;
        };
        row->tapLabLink();
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(link, c.link);
    }

    // The toast at the end is looked up in this window, so it has to be shown before any option is
    // tapped.
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    Json question = guessQuestion("normal", 2);
    const auto row = rowFor(entryOf({{"live_text", "竞猜"}, {"guess_data", question.dump()}}));
    std::shared_ptr<GuessItem> chosen;
    std::shared_ptr<GuessElement> asked;
    int rules = 0;
    row->guessItemClickEvent = [&](const auto& item, const auto& element) {
        chosen = item;
        asked = element;
    };
    row->guessRuleEvent = [&] { ++rules; };
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (const auto& sub : row->cellGuessV->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub)) buttons.push_back(button);
    }
    ASSERT_EQ(buttons.size(), 3u);  // two options and the rule button
    // Options come before the rule button among the subviews, so index 1 is 选项2 and index 2 the
    // rule button.
    buttons[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->itemOptName, "选项2");
    // Compares pointers: the callback gets the very question the row's entry holds.
    EXPECT_EQ(asked, row->cellItem()->infoGuessItem);
    buttons[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(rules, 1);

    // Cleared because the earlier tap filled it. The closed row gets the same handler, so a call
    // from it would fill chosen again and fail the check below.
    chosen.reset();
    const auto closed = rowFor(entryOf({{"live_text", "竞猜"}, {"guess_data", guessQuestion("stop", 1).dump()}}));
    closed->guessItemClickEvent = row->guessItemClickEvent;
    const auto option = std::dynamic_pointer_cast<ui::Button>(closed->cellGuessV->subviews()[1]);
    ASSERT_TRUE(option);
    option->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(chosen);
    const auto toast = ui::Toast::currentToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "不能竞猜");
}

}  // namespace
