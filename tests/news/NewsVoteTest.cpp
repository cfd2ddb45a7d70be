// The polls under a news item: the records' alternative keys, the cells' geometry, single and
// multiple choice, the results display and the callbacks of news and forum mode.

#include "news/KRTNewsVoteCell.h"
#include "news/KRTNewsVoteView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// The second option uses the other set of keys (polloptionid, polloption, votes), so the tests
// built on this poll also cover the fallback. The option counts 30, 120 and 50 add up to the 200
// in "num", which the percentage checks rely on.
Json poll(const std::string& id, bool multiple, int maxChoices, const std::string& title = "谁会赢？") {
    return {{"id", id},
            {"title", title},
            {"num", "200"},
            {"end_time", "2026-12-31"},
            {"multiple", multiple},
            {"maxchoices", maxChoices},
            {"list", Json::array({{{"id", "1"}, {"title", "甲"}, {"num", "30"}},
                                  {{"polloptionid", "2"}, {"polloption", "乙"}, {"votes", "120"}},
                                  {{"id", "3"}, {"title", "丙"}, {"num", "50"}}})}};
}

// Wraps one record in the "data" envelope the parser expects and copies the parsed record out
// before the temporary result goes away. The result is not checked, so pass a JSON object that
// parses.
KRTNewsVoteModel model(const Json& json) { return KRTNewsVoteModels::fromJson({{"data", {json}}})->data.at(0); }

// Toasts of a cell that is in no window turn up on the key window, so tests that check a hint
// create this first and keep the pointer while they look.
std::shared_ptr<ui::Window> keyWindow() {
    auto window = ui::Window::create({0, 0, 320, 568});
    window->makeKeyAndVisible();
    return window;
}

// Fires the button's action directly, with no hit testing, so it also works on cells that were
// never added to a window.
void tap(const std::shared_ptr<ui::Button>& button) { button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); }

TEST(NewsVoteTest, RecordsTakeTheFirstKeyPresent) {
    const auto models = KRTNewsVoteModels::fromJson({{"status", "success"}, {"data", {poll("7", true, 2)}}});
    ASSERT_TRUE(models);
    const auto& first = models->data.at(0);
    EXPECT_EQ(first.list.at(1).voteId, "2");
    EXPECT_EQ(first.list.at(1).title, "乙");
    EXPECT_EQ(first.list.at(1).num, "120");
    EXPECT_TRUE(first.multiple);
    EXPECT_EQ(first.maxchoices, 2);
    // An array at the root is not an answer object and gives no result, rather than an empty list
    // of polls.
    EXPECT_FALSE(KRTNewsVoteModels::fromJson(Json::array()));
}

TEST(NewsVoteTest, CellGeometryWithAndWithoutTitle) {
    const auto titled = KRTNewsVoteCell::create({0, 0, 320, 10}, model(poll("1", false, 1)));
    EXPECT_EQ(titled->lblParticipants->frame().origin.y, 29);
    EXPECT_EQ(titled->lblParticipants->text(), "单选投票   参与人数：200");
    // Options start at y 58 and are 38 high, so the second one is at 96.
    EXPECT_EQ(titled->optionButtons.at(1)->frame().origin.y, 58 + 38);
    // Below three options: 58 + 114 + 17 + 8 = 197. The x of 232 leaves a margin of 8 on the
    // right: 320 - 80 - 8. With the button's height of 34 and a margin of 8 the cell ends at 239,
    // whatever height it was created with.
    EXPECT_EQ(titled->btnVote->frame(), (gfx::Rect{232, 58 + 3 * 38 + 17 + 8, 80, 34}));
    EXPECT_EQ(titled->frame().size.height, titled->btnVote->frame().maxY() + 8);
    const auto untitled = KRTNewsVoteCell::create({0, 0, 320, 10}, model(poll("1", false, 1, "")));
    EXPECT_FALSE(untitled->lblTitle);
    // With an empty title no label is made and the rows below move up, here from 29 to 8.
    EXPECT_EQ(untitled->lblParticipants->frame().origin.y, 8);
}

TEST(NewsVoteTest, SingleChoiceMovesTheChoice) {
    const auto cell = KRTNewsVoteCell::create({0, 0, 320, 10}, model(poll("1", false, 1)));
    EXPECT_EQ(cell->btnVote->currentTitle(), "请选择");
    tap(cell->optionButtons[0]);
    EXPECT_EQ(cell->btnVote->currentTitle(), "投票");
    tap(cell->optionButtons[2]);
    // The second tap replaces the first choice instead of adding to it. The list holds vote ids,
    // not button positions.
    EXPECT_EQ(cell->selectedOptions(), (std::vector<std::string>{"3"}));
}

TEST(NewsVoteTest, MultipleChoiceStopsAtTheMaximumAndTogglesTheLastChoice) {
    const auto window = keyWindow();
    const auto cell = KRTNewsVoteCell::create({0, 0, 320, 10}, model(poll("1", true, 2)));
    std::vector<long> newsVotes;
    std::vector<std::vector<std::string>> forumVotes;
    cell->voteAction = [&](const auto&, long option) { newsVotes.push_back(option); };
    cell->forumVote = [&](const auto&, const std::vector<std::string>& options) { forumVotes.push_back(options); };
    tap(cell->optionButtons[0]);
    tap(cell->optionButtons[1]);
    // Two options are chosen and the maximum is 2, so this third tap is refused with a toast and
    // the choice stays as it was.
    tap(cell->optionButtons[2]);
    EXPECT_EQ(cell->selectedOptions(), (std::vector<std::string>{"1", "2"}));
    const auto toast = ui::Toast::currentToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "最多可选择2个选项");
    // Tapping a chosen option takes it back. That leaves "1" and makes room for the third option,
    // which now goes through.
    tap(cell->optionButtons[1]);
    tap(cell->optionButtons[2]);
    EXPECT_EQ(cell->selectedOptions(), (std::vector<std::string>{"1", "3"}));
    // One tap calls both callbacks. The news one gets a single number, the last option chosen, and
    // the forum one gets the whole list of ids.
    tap(cell->btnVote);
    EXPECT_EQ(newsVotes, (std::vector<long>{3})) << "news mode: the option chosen last";
    EXPECT_EQ(forumVotes, (std::vector<std::vector<std::string>>{{"1", "3"}}));
}

TEST(NewsVoteTest, VotingWithoutAChoiceOnlyHints) {
    const auto window = keyWindow();
    const auto cell = KRTNewsVoteCell::create({0, 0, 320, 10}, model(poll("1", false, 1)));
    int calls = 0;
    cell->voteAction = [&](const auto&, long) { ++calls; };
    // Nothing is chosen yet, so the button shows a one-second hint and the callback stays silent.
    tap(cell->btnVote);
    EXPECT_EQ(calls, 0);
    const auto toast = ui::Toast::currentToast(*window);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "请选择需要投票的选项");
    EXPECT_EQ(toast->duration(), 1);
}

TEST(NewsVoteTest, ResultsShowByServerMarkDeviceMarkOrRequest) {
    struct Case {
        const char* name;
        Json changes;
        bool markedHere;
        bool results;
    };
    const std::vector<Case> cases = {
        {"open poll", Json::object(), false, false},
        {"voted on the server", {{"is_poll", 1}}, false, true},
        {"voted on this device", Json::object(), true, true},
        {"results asked for", {{"showResult", true}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device mark is kept under "vote" followed by the poll id, here 5. It is written in
        // each case, false included, because the defaults outlast a single case.
        fnd::UserDefaults::standard().setBool(c.markedHere, "vote5");
        Json json = poll("5", false, 1);
        // Overwrites or adds top-level keys of the sample poll. An empty object leaves it as it
        // is.
        json.update(c.changes);
        const auto cell = KRTNewsVoteCell::create({0, 0, 320, 10}, model(json));
        EXPECT_EQ(cell->isResultsMode(), c.results);
        EXPECT_EQ(cell->btnVote->isEnabled(), !c.results);
        // An open poll has no result texts, so the checks below would not apply to it.
        if (!c.results) continue;
        EXPECT_EQ(cell->btnVote->currentTitle(), "已投票");
        // 30 of 200 votes is 15%.
        EXPECT_EQ(cell->optionButtons[0]->currentTitle(), "甲(一共200人投票，支持为30，占15%)");
    }
}

TEST(NewsVoteTest, APollNobodyVotedInShowsAShareOfZero) {
    Json json = poll("6", false, 1);
    // A total of 0 would be the divisor of the share. The cell has to show 0% then, even though
    // the option itself still reports 30 votes.
    json["num"] = "0";
    json["is_poll"] = 1;
    const auto cell = KRTNewsVoteCell::create({0, 0, 320, 10}, model(json));
    EXPECT_EQ(cell->optionButtons[0]->currentTitle(), "甲(一共0人投票，支持为30，占0%)");
}

TEST(NewsVoteTest, TheViewStacksItsPollsAndPassesTheVotePath) {
    const auto parent = ui::View::create({0, 0, 320, 800});
    const auto view = KRTNewsVoteView::create({0, 0, 320, 10});
    parent->addSubview(view);
    // The ids 1, 2 and 3 differ so that the vote path below shows which poll it came from.
    view->setNewsVoteModels(*KRTNewsVoteModels::fromJson({{"data", {poll("1", false, 1), poll("2", false, 1), poll("3", true, 2)}}}));
    std::vector<std::string> paths;
    view->setVoteAction([&](const auto&, const std::string& path) { paths.push_back(path); });
    view->layoutIfNeeded();
    ASSERT_EQ(view->subviews().size(), 3u);
    double expected = 0;
    for (const auto& cell : view->subviews()) {
        EXPECT_EQ(cell->frame().origin.y, expected);
        // Each cell starts 8 below the end of the one before. The gap is also added after the last
        // cell, so the view's height equals the final value of expected.
        expected = cell->frame().maxY() + 8;
    }
    EXPECT_EQ(view->frame().size.height, expected);
    const auto second = std::dynamic_pointer_cast<KRTNewsVoteCell>(view->subviews()[1]);
    tap(second->optionButtons[1]);
    tap(second->btnVote);
    // The path is the poll id, a slash and the option id: second poll, second option.
    EXPECT_EQ(paths, (std::vector<std::string>{"2/2"}));
    ui::renderToPNG(*view, qvtest::appHome() / "news-polls.png");
}

TEST(NewsVoteTest, AChoiceOnScreenLastsUntilNewRecordsOrANewSize) {
    const auto window = keyWindow();
    const auto view = KRTNewsVoteView::create({0, 0, 320, 10});
    window->addSubview(view);
    const auto models = *KRTNewsVoteModels::fromJson({{"data", {poll("1", false, 1)}}});
    view->setNewsVoteModels(models);
    std::vector<std::string> paths;
    view->setVoteAction([&](const auto&, const std::string& path) { paths.push_back(path); });
    window->layoutIfNeeded();
    // Looks the cell up again on each call, since a rebuild puts a new object in its place.
    const auto cellNow = [&view] { return std::dynamic_pointer_cast<KRTNewsVoteCell>(view->subviews().at(0)); };
    // Keeping this pointer holds the old cell in memory, so a rebuilt cell cannot get the same
    // address and the comparisons below are reliable.
    const auto cell = cellNow();
    window->tap(cell->optionButtons[2]);
    // Repeated layout passes must keep the same cell. A rebuild here would throw away the reader's
    // choice before the vote is sent.
    for (int pass = 0; pass < 3; ++pass) window->layoutIfNeeded();
    ASSERT_EQ(cellNow().get(), cell.get()) << "the view's own rebuild asks for no further one";
    EXPECT_TRUE(cell->optionButtons[2]->isSelected());
    EXPECT_EQ(cell->btnVote->currentTitle(), "投票");
    window->tap(cell->btnVote);
    EXPECT_EQ(paths, (std::vector<std::string>{"1/3"}));

    // The records are equal to the ones already shown, yet setting them still rebuilds the cells
    // and drops the choice.
    view->setNewsVoteModels(models);
    window->layoutIfNeeded();
    EXPECT_NE(cellNow().get(), cell.get()) << "new records rebuild it";
    EXPECT_FALSE(cellNow()->optionButtons[2]->isSelected());
    const auto rebuilt = cellNow();
    auto wider = view->frame();
    // Changes the width from the 320 the view was created with to 300, with the records left
    // alone, so the size is the sole cause of this rebuild.
    wider.size.width = 300;
    view->setFrame(wider);
    window->layoutIfNeeded();
    EXPECT_NE(cellNow().get(), rebuilt.get()) << "a new size rebuilds it";
}

}  // namespace
