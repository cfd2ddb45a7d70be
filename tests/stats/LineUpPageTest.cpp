// The line-up records and requests, the line-up tab's own list and the pitch page against a
// loopback match-data host.

#include "platform/foundation/Json.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "stats/FootballLiveUpCell.h"
#include "stats/FootballLiveUpModule.h"
#include "stats/FootballLiveUpView.h"
#include "stats/QVCast.h"
#include "stats/QVCastCells.h"
#include "stats/QVCastListView.h"
#include "stats/QVCastViewController.h"
#include "stats/RequsetManagerCast.h"
#include "tests/stats/MatchDataServer.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using statstest::kDay;
using statstest::MatchDataServer;

// The id is text, so a test can ask for the path of id 0 as well as of the usual 61.
std::string lineUpPath(const std::string& file, const std::string& id = "61") {
    return std::string("/dc/matchs/data/") + kDay + "/" + file + "_" + id + ".htm";
}

// The match info of the line-up, with the teams' ids.
std::string lineUpInfo(const std::string& hostId, const std::string& visitId) {
    // The code is 9 here and 1 in the line-up replies of LineUpViewTest::lineUp, so a 9 found on
    // the view can only come from the match info.
    return R"({"id":"61","code":9,"data":{"Team1":"江东流星","Team2":"松原铁卫","Team1Id":")" + hostId +
           R"(","Team2Id":")" + visitId + R"("}})";
}

const std::string kLineUpInfo = lineUpInfo("101", "102");

// The arguments go into the JSON unescaped, so they must not hold quotes or backslashes. The
// status text is what tells a substitute from a starter.
std::string lineUpPlayer(const std::string& name, const std::string& x, const std::string& y, bool substitute = false) {
    return R"({"player_name_cn":")" + name + R"(","shirt_number":"7","positionX":")" + x + R"(","positionY":")" + y +
           R"(","status_cn":")" + (substitute ? "替补" : "首发") + R"("})";
}

// The entries of a list of players, without brackets.
std::string lineUpEntries(int starters, int substitutes, const std::string& prefix) {
    // Numbering runs on from starters to substitutes: 11 and 3 with prefix 甲 give 甲0 to 甲10 as
    // starters and 甲11 to 甲13 as substitutes. With 0 starters the substitutes begin at 0. The
    // entries carry no brackets, so that tests can join them with single players in one list.
    std::string list;
    for (int i = 0; i < starters + substitutes; ++i) {
        list += std::string(i ? "," : "") + lineUpPlayer(prefix + std::to_string(i), "M", "C", i >= starters);
    }
    return list;
}

std::string lineUpPlayers(int starters, int substitutes, const std::string& prefix) {
    return "[" + lineUpEntries(starters, substitutes, prefix) + "]";
}

TEST(LineUpRecordsTest, PositionCodesGiveSlots) {
    struct Case {
        const char* x;
        const char* y;
        std::int64_t row;
        std::int64_t fromGoal;
        std::int64_t fromAttack;
    };
    // Codes outside the known sets give this value for the row and for both sections, so such a
    // player has no slot.
    constexpr auto none = QVCastItem::kNotFound;
    // The second code picks the row: R is 0, C is 2, L is 4. The first picks the section, counted
    // from the goal or from the attack, and the two counts add up to 6: GK is 0 and 6, DM is 3 and
    // 3, A is 6 and 0. Matching is case-sensitive, so "gk" is unknown.
    const Case cases[] = {{"GK", "C", 2, 0, 6}, {"DM", "R", 0, 3, 3}, {"A", "L", 4, 6, 0},
                          {"D3", "RC", none, none, none}, {"gk", "c", none, none, none}};
    for (const auto& c : cases) {
        const auto item = fnd::modelFromJson<QVCastItem>(fnd::Json{{"positionX", c.x}, {"positionY", c.y}});
        ASSERT_TRUE(item);
        EXPECT_EQ(item->row(), c.row) << c.y;
        EXPECT_EQ(item->sectionG(), c.fromGoal) << c.x;
        EXPECT_EQ(item->sectionA(), c.fromAttack) << c.x;
    }
}

TEST(LineUpRecordsTest, ALineUpKeepsTeamsFormationsAndTheWholeReply) {
    // A team's own formation stands in the reply under the team's id, beside the fixed keys, which
    // is why formationOfTeam takes an id. In the player lists the 5 is skipped, leaving 2 players,
    // and the text "none" becomes an empty list that still has its entry. Team 102 has no
    // formation key and gets an empty text.
    const auto cast = fnd::modelFromJson<QVCast>(fnd::Json::parse(
        R"({"id":61,"code":3,"formation":"4-4-2","101":"4-4-2","coach":{"101":"高振华"},
            "data":{"101":[{"player_name_cn":"A"},5,{"player_name_cn":"B"}],"102":"none"}})"));
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->matchId, 61);
    EXPECT_EQ(cast->data().at("101").size(), 2u);
    EXPECT_TRUE(cast->data().at("102").empty());
    EXPECT_EQ(cast->formationOfTeam("101"), "4-4-2");
    EXPECT_EQ(cast->formationOfTeam("102"), "");
    EXPECT_EQ(cast->coach.at("101"), "高振华");
}

TEST(LineUpRecordsTest, RequestsAskTheFilesOfTheMatchAsGiven) {
    MatchDataServer server;
    int answers = 0;
    const auto count = [&](const RequestResultPtr&) { ++answers; };
    // An id of 0 is not held back: it is asked as file match_high_speed_0.
    RequsetManagerCast::fetchMatchDataWithDateString(kDay, 0, count);
    RequsetManagerCast::fetchCastWithDateString(kDay, 61, count);
    RequsetManagerCast::fetchCastCodeWithDateString(kDay, 61, count);
    // No file is set on the server in this test; each request has to call back all the same, or
    // the wait fails.
    ASSERT_TRUE(qvtest::runUntil([&] { return answers == 3; }));
    auto asked = server.paths();
    // The requests may arrive in any order, so the paths are sorted before comparing. In the
    // expected list match_lineup_61.htm precedes match_lineup_61_code.htm because '.' sorts before
    // '_'.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{lineUpPath("match_high_speed", "0"), lineUpPath("match_lineup"),
                                               std::string("/dc/matchs/data/") + kDay + "/match_lineup_61_code.htm"}));
}

TEST(LineUpRecordsTest, AReusedRowGoesFromTheTeamNamesToPlayersAndBack) {
    const auto cell = FootballLiveUpCell::create(ui::TableViewCellStyle::Default, "line-up");
    const auto player = BaseObject::create<FootballLiveUpItem>(fnd::Json::parse(lineUpPlayer("甲0", "M", "C")));
    // Checks both halves of the names state: the two titles are shown with their texts, and the
    // player labels are hidden. The second half matters on reuse, when those labels still hold the
    // previous player.
    const auto showsNames = [&](const std::string& host, const std::string& visit) {
        EXPECT_FALSE(cell->cellLeftTitle->isHidden());
        EXPECT_FALSE(cell->cellRightTitle->isHidden());
        EXPECT_EQ(cell->cellLeftTitle->text(), host);
        EXPECT_EQ(cell->cellRightTitle->text(), visit);
        for (const auto& label : {cell->cellLeftName, cell->cellLeftNumber, cell->cellRightName, cell->cellRightPos})
            EXPECT_TRUE(label->isHidden());
    };
    cell->creatCellContentWithLeftTitle("江东流星", "松原铁卫");
    showsNames("江东流星", "松原铁卫");
    // A null item stands for a side with no player left, as happens when one team's list is
    // shorter.
    cell->creatCellContentWithLeftItem(player.get(), nullptr);
    EXPECT_TRUE(cell->cellLeftTitle->isHidden());
    EXPECT_TRUE(cell->cellRightTitle->isHidden());
    EXPECT_FALSE(cell->cellLeftName->isHidden());
    EXPECT_EQ(cell->cellLeftName->text(), "甲0");
    EXPECT_EQ(cell->cellLeftNumber->text(), "7");
    EXPECT_EQ(cell->cellRightName->text(), "") << "no player on that side";
    cell->creatCellContentWithLeftTitle("北林白鹿", "江东流星");
    showsNames("北林白鹿", "江东流星");
}

// Puts the line-up view into a table as its header, as the tab uses it, and records what the view
// reports about loading. Tests set the server's files first, then start the view and wait with
// fetched().
class LineUpViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The measurer is installed before any view exists, so text sizes do not depend on real
        // fonts. It is global, which is why TearDown takes it out again.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        table = ui::TableView::create({0, 0, 320, 480});
        view = FootballLiveUpView::create();
        table->setTableHeaderView(view);
        // One flag is added per report, so the length of the list is also the number of reports so
        // far.
        view->setLiveupState([this](bool loaded, const std::shared_ptr<ui::TableView>&) { flags.push_back(loaded); });
        // The match info is there for every test; a line-up has to be set by the test itself.
        server.setFile(lineUpPath("match_high_speed"), kLineUpInfo);
    }
    void TearDown() override {
        // Requests still running could call back into this fixture, so they have to end before its
        // members go.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        gfx::TextMeasurer::install(nullptr);
    }
    // A formation of 0 leads to the plain list, another value such as 442 to the pitch page.
    // hostId and visitId only name the player lists under data; the formations and coaches keep
    // the keys 101 and 102. Calling it again replaces the reply for the next refresh.
    void lineUp(int formation, const std::string& host, const std::string& visit, const std::string& hostId = "101",
                const std::string& visitId = "102") {
        server.setFile(lineUpPath("match_lineup"), R"({"id":61,"code":1,"formation":)" + std::to_string(formation) +
                                                 R"(,"101":"4-4-2","102":"4-3-3","coach":{"101":"高振华","102":"刘立新"},"data":{")" +
                                                 hostId + R"(":)" + host + R"(,")" + visitId + R"(":)" + visit + "}}");
    }
    // The number is a total since SetUp, not a count of new reports: after a first load, the
    // refresh is awaited with fetched(2). Waiting for the loads to end as well lets later checks
    // count requests.
    bool fetched(std::size_t n) { return qvtest::runUntil([&] { return flags.size() >= n; }) && qvtest::waitForLoadsToEnd(); }

    // Declared first and so destroyed last: the fixture lets go of the view and the table while
    // the server still runs.
    MatchDataServer server;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<FootballLiveUpView> view;
    std::vector<bool> flags;
};

TEST_F(LineUpViewTest, WithoutANameNothingIsAsked) {
    view->creatContentViewWithHostTeam("", "松原铁卫", kDay, {}, table);
    // The report is checked without waiting: with an empty team name, false comes before the call
    // returns, and the table gets a background view.
    EXPECT_EQ(flags, std::vector<bool>{false});
    ASSERT_TRUE(table->backgroundView());
    EXPECT_EQ(server.server.requestCount(), 0u);
}

TEST_F(LineUpViewTest, TheListShowsTheLongerTeamAndStartersFirst) {
    lineUp(0, lineUpPlayers(11, 3, "甲"), lineUpPlayers(11, 5, "乙"));
    // Setting the id before the view starts spares the lookup in the day file.
    view->setMatchId(statstest::kMatchId);
    view->creatContentViewWithHostTeam("江东流星", "松原铁卫", kDay, {}, table);
    ASSERT_TRUE(fetched(1));
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_EQ(server.count(MatchDataServer::dayPath()), 0u);  // the id was known
    EXPECT_EQ(view->tableV()->numberOfRowsInSection(0), 1);
    // The longer team decides: 11 + 3 = 14 against 11 + 5 = 16 players. The height below is 40 *
    // 16 + 40 = 680, which fits 16 player rows and the single row of section 0.
    EXPECT_EQ(view->tableV()->numberOfRowsInSection(1), 16);
    EXPECT_DOUBLE_EQ(view->frame().size.height, 40 * 16 + 40);
    EXPECT_EQ(view->showItem->infoCodeMatch, "9");
    // A line-up with a formation puts the pitch page in the list's place, for good.
    lineUp(442, lineUpPlayers(11, 3, "甲"), lineUpPlayers(11, 5, "乙"));
    view->refreshLiveUpView();
    ASSERT_TRUE(fetched(2));
    EXPECT_EQ(flags, (std::vector<bool>{true, true})) << "the pitch reports its load";
    ASSERT_TRUE(view->castVC);
    // The swap takes the list out of the view hierarchy but keeps the object, so tableV() can
    // still be asked.
    EXPECT_FALSE(view->tableV()->superview());
    EXPECT_EQ(view->castVC->view()->superview(), view);
    EXPECT_EQ(view->castVC->matchId, 61);
}

TEST_F(LineUpViewTest, AFirstLineUpWithAFormationReportsItsLoad) {
    lineUp(442, lineUpPlayers(11, 3, "甲"), lineUpPlayers(11, 5, "乙"));
    view->setMatchId(statstest::kMatchId);
    view->creatContentViewWithHostTeam("江东流星", "松原铁卫", kDay, {}, table);
    // Here the pitch page comes up on the first load, with no list before it; the owner must still
    // get exactly one report.
    ASSERT_TRUE(fetched(1));
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_TRUE(view->castVC);
}

TEST_F(LineUpViewTest, WithoutAnIdTheDayFileIsAskedAndAMissingLineUpSaysSo) {
    server.setFile(MatchDataServer::dayPath(), R"([{"team_a":"江东流星","team_b":"松原铁卫","id":"61"}])");
    server.setFile(lineUpPath("match_lineup"), "gone", 404);
    view->creatContentViewWithHostTeam("江东流星", "松原铁卫", kDay, {}, table);
    ASSERT_TRUE(fetched(1));
    EXPECT_EQ(view->matchId(), "61");
    EXPECT_EQ(flags, std::vector<bool>{true});  // a failed line-up still counts as loaded
    EXPECT_TRUE(table->backgroundView());
    // The id found by the first lookup is kept, so this refresh asks for the line-up again but not
    // for the day file, whose count stays at 1.
    view->refreshLiveUpView();
    ASSERT_TRUE(fetched(2));
    EXPECT_EQ(server.count(MatchDataServer::dayPath()), 1u);
}

TEST_F(LineUpViewTest, WithoutMatchInfoTheShownLineUpSaysWhichListsToTake) {
    lineUp(0, lineUpPlayers(11, 0, "甲"), lineUpPlayers(11, 2, "乙"));
    view->setMatchId(statstest::kMatchId);
    view->creatContentViewWithHostTeam("江东流星", "松原铁卫", kDay, {}, table);
    ASSERT_TRUE(fetched(1));
    // From here the match info fails, so only the line-up reply is new. Names, team ids and the
    // code stay from the first load, and the ids pick the lists out of the reply: the host gets 11
    // + 1 = 12 players.
    server.setFile(lineUpPath("match_high_speed"), "gone", 404);
    lineUp(0, lineUpPlayers(11, 1, "丙"), lineUpPlayers(11, 0, "丁"));
    view->refreshLiveUpView();
    ASSERT_TRUE(fetched(2));
    ASSERT_TRUE(view->showItem->infoHostList);
    EXPECT_EQ(view->showItem->infoHostList->size(), 12u);
    EXPECT_EQ(view->showItem->infoHostName, "江东流星");
    EXPECT_EQ(view->showItem->infoCodeMatch, "9");
    // After a rotation the view takes the pitch page's new height.
    lineUp(442, lineUpPlayers(11, 1, "丙"), lineUpPlayers(11, 0, "丁"));
    // The match info has to be back before the pitch page loads, since that page asks for no
    // line-up without it.
    server.setFile(lineUpPath("match_high_speed"), kLineUpInfo);
    view->refreshLiveUpView();
    // Waits for the page's own player list instead of a flag, because the height checked below
    // depends on the page being filled.
    ASSERT_TRUE(qvtest::runUntil([&] { return view->castVC && !view->castVC->castListView->hostCastList.empty(); }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    view->rotateAction();
    EXPECT_EQ(view->rotations(), 1);
    EXPECT_GT(view->castVC->view()->frame().size.height, 0);
    EXPECT_DOUBLE_EQ(view->frame().size.height, view->castVC->view()->frame().size.height);
}

TEST_F(LineUpViewTest, TeamIdsBeyondThirtyOneBitsStillFindTheirListsWithoutMatchInfo) {
    // The host id exceeds the 32-bit maximum of 2147483647. The visitor's id fits in 64 bits but
    // not exactly in a double, which would lose its final 2, so a detour through either type would
    // miss the list.
    const std::string hostId = "3000000001";
    const std::string visitId = "9000000000000000002";
    server.setFile(lineUpPath("match_high_speed"), lineUpInfo(hostId, visitId));
    lineUp(0, lineUpPlayers(11, 0, "甲"), lineUpPlayers(11, 2, "乙"), hostId, visitId);
    view->setMatchId(statstest::kMatchId);
    view->creatContentViewWithHostTeam("江东流星", "松原铁卫", kDay, {}, table);
    ASSERT_TRUE(fetched(1));
    EXPECT_EQ(view->showItem->infoHostID, 3000000001LL);
    EXPECT_EQ(view->showItem->infoVisitID, 9000000000000000002LL);
    server.setFile(lineUpPath("match_high_speed"), "gone", 404);
    lineUp(0, lineUpPlayers(11, 1, "丙"), lineUpPlayers(11, 0, "丁"), hostId, visitId);
    view->refreshLiveUpView();
    ASSERT_TRUE(fetched(2));
    ASSERT_TRUE(view->showItem->infoHostList);
    ASSERT_TRUE(view->showItem->infoVisitList);
    EXPECT_EQ(view->showItem->infoHostList->size(), 12u);
    EXPECT_EQ(view->showItem->infoVisitList->size(), 11u);
    // The first name shows that the lists were not swapped; the sizes 12 and 11 alone would not
    // tell whose players they are.
    EXPECT_EQ(view->showItem->infoHostList->front().itemPlayer_name_cn, "丙0");
}

// Runs the pitch page on its own, without the line-up view around it. Taps and height changes are
// recorded through the two callbacks that an owner would set.
class PitchPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        // The width of 300 is what the pitch picture is scaled to in the height checks.
        holder = ui::View::create({0, 0, 300, 100});
        page = ui::ViewController::create<QVCastViewController>();
        page->setMatchId(61);
        page->setDateString(kDay);
        page->setClickedPlayer([this](const std::string& team, const std::string& name) { taps.emplace_back(team, name); });
        page->setUpdateTableHeader([this] { ++heightChanges; });
        server.setFile(lineUpPath("match_high_speed"), kLineUpInfo);
        // The default line-up has both teams but no players; a test that needs players replaces
        // the file before load().
        server.setFile(lineUpPath("match_lineup"), R"({"id":61,"data":{"101":[],"102":[]}})");
    }
    void TearDown() override {
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        gfx::TextMeasurer::install(nullptr);
    }
    // The view is first asked for here, after SetUp has given the page its id and day and the test
    // has set its files. A failed ASSERT only leaves this helper, not the test that called it.
    void load() {
        holder->addSubview(page->view());
        ASSERT_TRUE(qvtest::runUntil([&] { return heightChanges > 0; }));
        page->layoutPage();
    }
    // Asks the data source directly, so a row need not be on screen. The result is null if the row
    // uses another cell class.
    std::shared_ptr<QVBenchViewCell> benchRow(long row) {
        auto& list = *page->castListView->tableView;
        return std::dynamic_pointer_cast<QVBenchViewCell>(
            list.dataSource()->tableViewCellForRowAtIndexPath(list, ui::IndexPath::forRow(row, 0)));
    }

    MatchDataServer server;
    std::shared_ptr<ui::View> holder;
    std::shared_ptr<QVCastViewController> page;
    std::vector<std::pair<std::string, std::string>> taps;
    int heightChanges = 0;
};

TEST_F(PitchPageTest, PlayersStandInTheirSlotsAndTapsReachTheOwner) {
    // The host has three starters and 7 substitutes, two of the starters with the same codes and
    // one with unknown codes. The guests have one starter and 5 substitutes.
    server.setFile(lineUpPath("match_lineup"), R"({"id":61,"101":"4-4-2","coach":{"101":"高振华","102":"刘立新"},"data":{"101":[)" +
                                             lineUpPlayer("门将甲", "GK", "C") + "," + lineUpPlayer("门将乙", "GK", "C") + "," +
                                             lineUpPlayer("无位", "D3", "RC") + "," + lineUpEntries(0, 7, "替") + R"(],"102":[)" +
                                             lineUpPlayer("前锋", "A", "L") + "," + lineUpEntries(0, 5, "补") + "]}}");
    load();
    const gfx::Size picture = gfx::ImageLibrary::shared().imageNamed("football_field_bg").size();
    // The picture keeps its proportions at a width of 300: one of 600 by 900 would give 900 / (600
    // / 300) = 450.
    const double pitch = picture.height / (picture.width / 300);
    EXPECT_NEAR(page->collectionView->frame().size.height, pitch, 1e-6);
    EXPECT_NEAR(page->view()->frame().size.height, pitch + page->castListView->frame().size.height, 1e-6);
    EXPECT_DOUBLE_EQ(page->hostTeamNameLabel->frame().origin.x, 12);
    EXPECT_EQ(page->hostTeamNameLabel->text(), "江东流星（主）");
    EXPECT_EQ(page->hostFormationLabel->text(), "4-4-2");
    // The first of two players with the same codes takes the place; unknown codes stand nowhere.
    ASSERT_TRUE(page->playerAt(0, 2));
    EXPECT_EQ(page->playerAt(0, 2)->player_name_cn, "门将甲");
    // The list keeps all 3 + 7 = 10 players, also the two that get no place on the pitch.
    EXPECT_EQ(page->castHomeTeamList().size(), 10u);
    // The guests' sections follow the host's, which are 0 to 6, and count from the attack: A is 0,
    // so section 7, and L is row 4.
    EXPECT_EQ(page->playerAt(7, 4)->player_name_cn, "前锋");
    // 7 and 5 substitutes: the coach row and 7 bench rows.
    EXPECT_EQ(page->castListView->tableView->numberOfRowsInSection(0), 8);
    const auto lastRow = benchRow(7);
    EXPECT_EQ(lastRow->guestBenchNameLabel->text(), "");
    // The guests have no seventh substitute, so this tap must report nothing; the host tap after
    // it reports 替6, the last of 替0 to 替6.
    lastRow->guestNameTap();
    lastRow->hostNameTap();
    page->collectionView->layoutIfNeeded();  // the places on screen
    page->collectionViewDidSelectItemAtIndexPath(*page->collectionView, ui::IndexPath::forItem(2, 0));
    page->collectionViewDidSelectItemAtIndexPath(*page->collectionView, ui::IndexPath::forItem(0, 0));  // empty place
    EXPECT_EQ(taps, (std::vector<std::pair<std::string, std::string>>{{"江东流星", "替6"}, {"江东流星", "门将甲"}}));
}

TEST_F(PitchPageTest, APadStandsTheNamesFurtherIn) {
    // The idiom belongs to the shared device. It is set before the page lays itself out and put
    // back before the checks, so later tests see a phone again.
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    load();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    EXPECT_DOUBLE_EQ(page->hostTeamNameLabel->frame().origin.x, 36);
    EXPECT_DOUBLE_EQ(page->hostTeamNameLabel->frame().origin.y, 36);
}

TEST_F(PitchPageTest, WithoutAPictureThePitchHasNoHeight) {
    server.setFile(lineUpPath("match_high_speed"), "gone", 404);
    holder->addSubview(page->view());
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    // An image without size would turn the scaling into 0 / (0 / 300), which is not a number. The
    // pitch must come out as 0 and the page's height finite.
    page->imageView->setImage(gfx::Image());
    page->layoutPage();
    EXPECT_DOUBLE_EQ(page->collectionView->frame().size.height, 0);
    EXPECT_TRUE(std::isfinite(page->view()->frame().size.height));
    EXPECT_EQ(server.count(lineUpPath("match_lineup")), 0u);  // no match info, no line-up request
    EXPECT_EQ(page->hostTeamNameLabel->text(), "");
}

}  // namespace
