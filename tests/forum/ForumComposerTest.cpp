/*
 * Drives the forum's topic composer and its poll editor as a user would, and checks what reaches
 * the "/forum/post" route and what the form shows afterwards. The fixture's route answers with
 * `answer` and passes the reply through `gate` while `gated` is set; both are read when a request
 * arrives, so a test sets them before it sends. The sending cases open a composer, fill it, send,
 * and let the loads settle before checking. The last three cases build the poll editor alone,
 * without a composer or a request.
 */
#include "forum/KRTBBsSendTopicViewController.h"
#include "forum/QVVoteInfoTableViewCell.h"
#include "forum/QVVotePostTableViewCell.h"
#include "forum/QVVotePostView.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "tests/forum/ForumPictureSupport.h"
#include "tests/forum/ForumTestSupport.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using forumtest::Json;

class PostListener : public UserSendPostActionDelegate {
public:
    void userSendPostCompleted(const std::string& text) override { told.push_back(text); }
    std::vector<std::string> told;
};

// Asks the editor for the cell directly, so the row need not be on screen. Option rows come first,
// then the row that adds an option, then the settings row: with two options these are rows 0 and
// 1, 2 and 3. The add row is a cell of this type too.
std::shared_ptr<QVVotePostTableViewCell> optionRow(QVVotePostView& editor, long row) {
    return std::dynamic_pointer_cast<QVVotePostTableViewCell>(
        editor.tableViewCellForRowAtIndexPath(*editor.tableView(), ui::IndexPath::forRow(row, 0)));
}

std::shared_ptr<QVVoteInfoTableViewCell> settingsRow(QVVotePostView& editor) {
    // The editor has no settings cell until that row has been asked for. Its row is the option
    // count plus one, for example 3 with two options. Later calls return the cell the editor
    // already holds, so typed values stay in it.
    if (!editor.cell())
        editor.tableViewCellForRowAtIndexPath(*editor.tableView(),
                                              ui::IndexPath::forRow(static_cast<long>(editor.mArray().size()) + 1, 0));
    return editor.cell();
}

// Types into an option's field and ends its editing, as a user does.
void typeOption(QVVotePostView& editor, long row, const std::string& text) {
    // A failed ASSERT leaves just this helper; the calling test carries on to its own checks.
    const auto cell = optionRow(editor, row);
    ASSERT_TRUE(cell);
    cell->titleText()->setText(text);
    cell->textFieldDidEndEditing(*cell->titleText());
}

class ForumComposerTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        plain.route("POST", "/forum/post", [this](const qvtest::ReceivedRequest&) {
            const auto reply = qvtest::Reply::json(answer.dump());
            return gated ? gate.pass(reply) : reply;
        });
    }
    void TearDown() override {
        // A held reply must be let go before the loads can settle, and the loads must end before
        // the base fixture is taken down.
        gate.open();
        settleLoads();
        ForumTest::TearDown();
    }
    std::shared_ptr<KRTBBsSendTopicViewController> openComposer() {
        auto composer = ui::ViewController::create<KRTBBsSendTopicViewController>();
        composer->setFid(12);
        composer->setDelegate(listener);
        push(composer);
        return composer;
    }
    void writeContent(KRTBBsSendTopicViewController& composer, const std::string& text) {
        composer.contentInputBox()->setText(text);
        composer.textViewDidChange(*composer.contentInputBox());
    }
    void choosePoll(KRTBBsSendTopicViewController& composer, long index) {
        composer.segmentController()->setSelectedSegmentIndex(index);
        composer.segmentChange();
        settle();
    }
    qvtest::ReceivedRequest sendAndWait(KRTBBsSendTopicViewController& composer) {
        // Counting first lets the wait ask for one request more than before. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        const std::size_t before = requestsFor("/forum/post");
        composer.sendAction();
        EXPECT_TRUE(waitForRequests("/forum/post", before + 1));
        settleLoads();
        return requestsTo("/forum/post").back();
    }

    Json answer = {{"status", 1}, {"mesg", "发帖成功"}};
    bool gated = false;
    qvtest::ReplyGate gate;
    std::shared_ptr<PostListener> listener = std::make_shared<PostListener>();
};

TEST_F(ForumComposerTest, RefusalsBeforeSending) {
    struct Case {
        long mode;
        std::vector<std::string> options;
        std::string days;
        std::string most;
        std::string content;
        std::string toast;
    };
    // Each row breaks one rule and keeps the others, so the toast shows which rule refused it. "天"
    // and the empty limit have no leading digits, so both read as 0 and miss the minimum of 1. A
    // blank option does not count towards the two a poll needs.
    const std::vector<Case> cases = {
        {0, {}, "2", "1", "", "没有输入内容"},
        {1, {"甲", ""}, "2", "1", "内容", "投票选项至少两个！"},
        {1, {"甲", "乙"}, "0", "1", "内容", "投票天数至少为1天"},
        {1, {"甲", "乙"}, "天", "1", "内容", "投票天数至少为1天"},
        {1, {"甲", "乙"}, "2", "", "内容", "最多可选项至少为1"},
        {1, {"甲", "乙"}, "2", "1", "", "没有输入内容"},
    };
    for (const auto& row : cases) {
        const auto composer = openComposer();
        choosePoll(*composer, row.mode);
        auto& editor = *composer->votePostView();
        for (std::size_t index = 0; index < row.options.size(); ++index)
            typeOption(editor, static_cast<long>(index), row.options[index]);
        settingsRow(editor)->daysLabel()->setText(row.days);
        settingsRow(editor)->maxSelectionLabel()->setText(row.most);
        writeContent(*composer, row.content);
        composer->sendAction();
        settle();
        EXPECT_EQ(stackToast(), row.toast) << row.toast;
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
        // Two neighbouring rows expect the same text, so a toast left over from the first would
        // let the second pass.
        ui::Toast::resetForTesting();
    }
    EXPECT_EQ(requestsFor("/forum/post"), 0u);
}

TEST_F(ForumComposerTest, APollKeepsItsOptionsInOrderAndEndsDaysAhead) {
    const auto composer = openComposer();
    EXPECT_EQ(composer->navigationItem().rightBarButtonItem()->title(), std::optional<std::string>("发帖"));
    choosePoll(*composer, 1);
    auto& editor = *composer->votePostView();
    // With a third option added, the middle one stays blank. Blank options are left out and the
    // rest close up, so row 2 is sent as polloption[1] and there is no polloption[2].
    editor.addOption();
    typeOption(editor, 0, "甲队");
    typeOption(editor, 2, "丙队");
    settingsRow(editor)->daysLabel()->setText("3");
    settingsRow(editor)->maxSelectionLabel()->setText("2");
    writeContent(*composer, "谁能赢？");
    // The two clock readings enclose the moment of sending. If this reading and the sending both
    // fall at 10:00:00.7, the text says 10:00:00 three days later, which is 259199.3 seconds on
    // and within the one second allowed below.
    const auto sentAfter = fnd::Date::now();
    const auto request = sendAndWait(*composer);
    const auto answeredBefore = fnd::Date::now();
    EXPECT_EQ(request.param("special"), "1");
    EXPECT_EQ(request.param("overt"), "1");
    EXPECT_EQ(request.param("maxchoice"), "2");
    EXPECT_EQ(request.param("polloption[0]"), "甲队");
    EXPECT_EQ(request.param("polloption[1]"), "丙队");
    EXPECT_EQ(request.params.count("polloption[2]"), 0u);
    EXPECT_EQ(request.param("title"), "");
    EXPECT_EQ(request.param("content"), "谁能赢？");
    const auto expiration = fnd::parseDate(request.param("expiration"), "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(expiration) << request.param("expiration");
    // Three days after the moment of sending (the text keeps whole seconds); waiting for the
    // answer moves the clock on.
    EXPECT_GE(expiration->timeIntervalSince(sentAfter), 3 * 86400 - 1);
    EXPECT_LE(expiration->timeIntervalSince(answeredBefore), 3 * 86400);
    EXPECT_EQ(listener->told, (std::vector<std::string>{"发表成功！"}));
    EXPECT_NE(top(), composer) << "the composer popped";
    EXPECT_EQ(stackToast(), "发帖成功");
}

TEST_F(ForumComposerTest, TopicModeAfterPollModeSendsNoPollFields) {
    const auto composer = openComposer();
    choosePoll(*composer, 1);
    typeOption(*composer->votePostView(), 0, "甲");
    typeOption(*composer->votePostView(), 1, "乙");
    choosePoll(*composer, 0);
    EXPECT_TRUE(composer->votePostView()->isHidden());
    // The options outlive the switch of mode, so the request has to follow the chosen mode, not
    // whether options are filled in.
    EXPECT_EQ(composer->votePostView()->mArray(), (std::vector<std::string>{"甲", "乙"})) << "kept while hidden";
    composer->titleTextField()->setText("标题");
    writeContent(*composer, "一个主题");
    const auto request = sendAndWait(*composer);
    EXPECT_EQ(request.param("special"), "0");
    EXPECT_EQ(request.param("title"), "标题");
    for (const char* field : {"overt", "maxchoice", "expiration", "polloption[0]"})
        EXPECT_EQ(request.params.count(field), 0u) << field;
    EXPECT_TRUE(request.files.empty());
}

TEST_F(ForumComposerTest, PicturePartsComeInOrderFittedInto500) {
    const auto composer = openComposer();
    // The first picture is deleted before sending. The second is scaled by half, from 1000 x 800
    // to 500 x 400, and the third, three times as wide as it is high, keeps its size.
    const std::vector<gfx::Image> pictures = {forumtest::plainPicture(100, 100, gfx::Color::red()),
                                              forumtest::plainPicture(1000, 800, gfx::Color::green()),
                                              forumtest::plainPicture(3000, 1000, gfx::Color::blue())};
    std::vector<ui::PickedMediaInfo> picked;
    for (const auto& picture : pictures) picked.push_back({"", picture});
    composer->addPickedItems(picked);
    EXPECT_EQ(composer->imageBackground()->subviews().size(), 4u) << "three tiles and the add tile";
    composer->imageDelete(100);  // the first goes: the former second is part 0
    writeContent(*composer, "两张图");
    const auto request = sendAndWait(*composer);
    ASSERT_EQ(request.files.size(), 2u);
    const std::vector<gfx::Size> sizes = {{500, 400}, {3000, 1000}};  // the long one is sent whole
    for (std::size_t index = 0; index < 2; ++index) {
        const auto& part = request.files[index];
        EXPECT_EQ(part.name, "post_pic[]");
        // The numbers are given after the delete, so they start at 0 without a gap.
        EXPECT_EQ(part.fileName, "imgS" + std::to_string(index) + ".jpg");
        EXPECT_EQ(part.contentType, "image/jpg,image/gif,image/png,image/jpeg");
        EXPECT_EQ(gfx::Image::sniffFormat(part.content), gfx::Image::Format::Png);
        EXPECT_EQ(gfx::Image::decode(part.content).size(), sizes[index]);
    }
}

TEST_F(ForumComposerTest, ARefusalKeepsTheFormAndASecondTapWhileSendingDoesNothing) {
    answer = {{"status", 0}, {"mesg", "发帖太快了"}};
    gated = true;
    const auto composer = openComposer();
    composer->titleTextField()->setText("标题");
    writeContent(*composer, "内容");
    composer->addPickedItems({{"", forumtest::plainPicture(40, 40)}});
    composer->sendAction();
    // Once the gate holds the first reply, the first request is surely out, so the second tap
    // falls within the sending.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate.held() == 1; }));
    composer->sendAction();
    EXPECT_TRUE(composer->isSending());
    gate.open();
    ASSERT_TRUE(waitForRequests("/forum/post", 1));
    settleLoads();
    EXPECT_EQ(requestsFor("/forum/post"), 1u) << "no double post";
    EXPECT_FALSE(composer->isSending());
    EXPECT_EQ(stackToast(), "发帖太快了");
    // A refusal leaves the composer on the stack with its title, content and picture, so the user
    // can send again; the delegate hears nothing.
    EXPECT_EQ(top(), composer);
    EXPECT_TRUE(listener->told.empty());
    EXPECT_EQ(composer->titleTextField()->text(), "标题");
    EXPECT_EQ(composer->contentInputBox()->text(), "内容");
    EXPECT_EQ(composer->imageViewArray().size(), 1u);
}

TEST_F(ForumComposerTest, ThePlaceholderFollowsTheContent) {
    const auto composer = openComposer();
    writeContent(*composer, "两字");
    EXPECT_TRUE(composer->contentPlaceholdLabel()->isHidden());
    // A single character is enough to hide the placeholder; it comes back when the text is empty.
    writeContent(*composer, "字");
    EXPECT_TRUE(composer->contentPlaceholdLabel()->isHidden());
    writeContent(*composer, "");
    EXPECT_FALSE(composer->contentPlaceholdLabel()->isHidden());
}

// ---- The poll editor and its settings row ----

TEST_F(ForumComposerTest, TheEditorGrowsAndShrinksWithItsOptions) {
    auto editor = QVVotePostView::create({0, 0, 320, 0});
    std::vector<double> told;
    // Set after creation, so the starting height of 252 is not in the list. Each added option
    // makes the editor 46 higher: 252, 298, 344.
    editor->setHeightChanged([&](double height) { told.push_back(height); });
    EXPECT_DOUBLE_EQ(editor->frame().size.height, 252);
    EXPECT_EQ(optionRow(*editor, 0)->placeHolder(), "选项1");
    EXPECT_EQ(optionRow(*editor, 1)->placeHolder(), "选项2");
    EXPECT_FALSE(optionRow(*editor, 1)->showDelete());
    EXPECT_EQ(optionRow(*editor, 2)->title(), "增加选项");
    editor->tableViewDidSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(2, 0));
    // The first new option moved the add row down by one, so the second tap goes to row 3.
    editor->tableViewDidSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(3, 0));
    EXPECT_EQ(told, (std::vector<double>{298, 344}));
    EXPECT_DOUBLE_EQ(editor->frame().size.height, 344);
    const auto third = optionRow(*editor, 2);
    const auto fourth = optionRow(*editor, 3);
    EXPECT_TRUE(third->showDelete());
    EXPECT_EQ(fourth->placeHolder(), "选项4");
    typeOption(*editor, 3, "丁");

    // Two deletes inside the reload's 0.25 s: each acts on its option where it is now.
    third->deleteActionTapped();
    // After the first delete "丁" has moved from index 3 to 2, while its cell is still the one
    // fetched for row 3. The delete must find the option's present place; going by the old row
    // would leave "丁" in the list.
    fourth->deleteActionTapped();
    third->deleteActionTapped();  // its option is gone: nothing
    EXPECT_EQ(editor->mArray(), (std::vector<std::string>{"", ""}));
    // The height changes at once with each delete, before the reload. The third tap removes
    // nothing and adds no entry.
    EXPECT_EQ(told, (std::vector<double>{298, 344, 298, 252}));
    qvtest::advance(QVVotePostView::kReloadDelay);
    EXPECT_EQ(editor->tableView()->numberOfRowsInSection(0), 4);
}

TEST_F(ForumComposerTest, AnEmptiedFieldKeepsItsOptionAndRowsRenumberAfterADelete) {
    auto editor = QVVotePostView::create({0, 0, 320, 0});
    typeOption(*editor, 0, "A");
    typeOption(*editor, 0, "");
    EXPECT_EQ(editor->mArray().front(), "A");
    editor->addOption();
    editor->addOption();
    typeOption(*editor, 3, "D");
    // The list goes from A, blank, blank, D to A, blank, D. After the delayed reload row 2 shows
    // D, and row 1 still has the placeholder numbered 2.
    optionRow(*editor, 2)->deleteActionTapped();
    qvtest::advance(QVVotePostView::kReloadDelay);
    EXPECT_EQ(editor->mArray(), (std::vector<std::string>{"A", "", "D"}));
    EXPECT_EQ(optionRow(*editor, 2)->title(), "D");
    EXPECT_EQ(optionRow(*editor, 1)->placeHolder(), "选项2");
}

TEST_F(ForumComposerTest, SettingsRowReadsIntegers) {
    auto editor = QVVotePostView::create({0, 0, 320, 0});
    const auto row = settingsRow(*editor);
    EXPECT_EQ(row->maxSelection(), 1);
    EXPECT_EQ(row->days(), 2);
    // Leading digits count and the rest is dropped: "3x" is 3, while "x3" and an empty text are 0.
    const std::vector<std::pair<std::string, long>> cases = {{"3x", 3}, {"", 0}, {"x3", 0}, {"12", 12}};
    for (const auto& [text, value] : cases) {
        row->daysLabel()->setText(text);
        EXPECT_EQ(row->days(), value) << text;
    }
}

}  // namespace
