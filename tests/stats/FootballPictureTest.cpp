// Pictures of the football statistics tab (live and ended), the line-up list and the pitch
// page, by day and by night (kept in QV_TEST_PNG_DIR when it is set).

#include "platform/foundation/date/Date.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "stats/FootballLiveUpView.h"
#include "stats/FootballTongjiView.h"
#include "stats/QVCastListView.h"
#include "stats/QVCastViewController.h"
#include "tests/stats/MatchDataServer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using statstest::kDay;
using statstest::MatchDataServer;

// Builds the path under which the test server offers a file. The id 61 is fixed in the name, so
// "match_event" gives the day's folder plus match_event_61.htm, and every setFile call has to go
// through here for the view's request to find its reply.
std::string filePath(const std::string& file) { return std::string("/dc/matchs/data/") + kDay + "/" + file + "_61.htm"; }

// The match-info reply. Its team ids 101 and 102 are the same ones that key the statistics and
// line-ups and mark the events; if they differed, the rows could not be matched to a side. The
// status is the only part that varies: 2 for the live pictures, 3 for the ended ones.
std::string pictureInfo(int status) {
    return R"({"id":"61","code":4,"data":{"Team1":"江东流星","Team2":"松原铁卫","Team1Id":"101","Team2Id":"102","status":)" +
           std::to_string(status) + "}}";
}

// Values are given partly as texts and partly as numbers, so the picture also passes through both
// ways of reading them.
const char* const kStatistics =
    R"({"id":61,"data":{"101":{"total_scoring_att":"9","ontarget_scoring_att":4,"total_pass":"412","possession_percentage":"58%","pass_percentage":"83%","won_corners":"5","fk_foul_lost":"7"},
                         "102":{"total_scoring_att":"6","ontarget_scoring_att":2,"total_pass":"301","possession_percentage":"42%","pass_percentage":"76%","won_corners":"2","fk_foul_lost":"11"}}})";

// One event for team 101 and two for team 102, so that both sides of the timeline are drawn.
const char* const kEvents = R"({"id":"61","data":[
    {"time":"12","event_code_cn":"进球","sl_team_id":"101","Info":"进球 林一鸣"},
    {"time":"30","event_code_cn":"黄牌","sl_team_id":"102","Info":"黄牌 王子轩"},
    {"time":"57","event_code_cn":"换上","sl_team_id":"102","Info":"换上 张浩然"}]})";

// Fourteen players for each team: eleven starters with a place on the pitch and three substitutes
// without one. The formation goes into the reply as a bare number and decides which page is drawn,
// the list for 0 and the pitch for 442.
std::string pictureLineUp(int formation) {
    std::string host;
    std::string visit;
    // One row for each starter: line, side within the line, and position text. There are exactly
    // eleven rows, for indexes 0 to 10.
    const char* places[][3] = {{"GK", "C", "门将"}, {"D1", "R", "右后卫"}, {"D1", "CR", "中后卫"}, {"D1", "CL", "中后卫"},
                               {"D1", "L", "左后卫"}, {"M", "R", "右前卫"}, {"M", "CR", "中前卫"}, {"M", "CL", "中前卫"},
                               {"M", "L", "左前卫"}, {"A", "CR", "前锋"}, {"A", "CL", "前锋"}};
    for (int i = 0; i < 14; ++i) {
        // Indexes 11 to 13 have no row in places, so each lookup below is guarded by this flag;
        // adding starters means adding rows and moving this limit.
        const bool substitute = i >= 11;
        // The comma goes before every entry but the first, which keeps the list valid JSON. For i
        // = 0 the entry has no comma and shirt number 1.
        const auto entry = [&](const std::string& name) {
            return std::string(i ? "," : "") + R"({"player_name_cn":")" + name + R"(","shirt_number":")" + std::to_string(i + 1) +
                   R"(","position_long_cn":")" + (substitute ? "替补" : places[i][2]) + R"(","status_cn":")" +
                   (substitute ? "替补" : "首发") + R"(","positionX":")" + (substitute ? "" : places[i][0]) +
                   R"(","positionY":")" + (substitute ? "" : places[i][1]) + R"("})";
        };
        host += entry("甲队" + std::to_string(i + 1) + "号");
        visit += entry("乙队" + std::to_string(i + 1) + "号");
    }
    return R"({"id":61,"formation":)" + std::to_string(formation) +
           R"(,"101":"4-4-2","102":"4-4-2","coach":{"101":"高振华","102":"刘立新"},"data":{"101":[)" + host + R"(],"102":[)" +
           visit + "]}}";
}

// Draws the view into a PNG and checks only that a file of more than 1000 bytes came out. Nothing
// is compared with a stored picture, so a wrong layout shows only to someone who looks at the
// files.
void keep(const std::shared_ptr<ui::View>& view, const std::string& name) {
    view->layoutIfNeeded();
    const auto path = qvtest::appHome() / name;
    EXPECT_TRUE(ui::renderToPNG(view, path, 1)) << name;
    EXPECT_GT(std::filesystem::file_size(path), 1000u) << name;
    // The folder has to exist already, since copy_file creates no directories and throws on
    // failure. Overwriting lets a second run replace the pictures of the first.
    if (const char* folder = std::getenv("QV_TEST_PNG_DIR")) {
        std::filesystem::copy_file(path, std::filesystem::path(folder) / name, std::filesystem::copy_options::overwrite_existing);
    }
}

std::shared_ptr<ui::TableView> pageTable(bool night) {
    auto table = ui::TableView::create({0, 0, 375, 667});
    table->setBackgroundColor(night ? gfx::Color::fromHexString("#18202E") : gfx::Color::white());
    return table;
}

TEST(FootballPictureTest, StatisticsAndLineUpsByDayAndNight) {
    MatchDataServer server;
    server.setFile(filePath("match_team_statics"), kStatistics);
    server.setFile(filePath("match_event"), kEvents);
    for (const bool night : {false, true}) {
        // The theme is set before the tables and views are created, so they are built under it
        // from the start.
        ui::ThemeManager::sharedManager().setCurrentTheme(night ? "NIGHT" : "DAY");
        const std::string theme = night ? "night" : "day";
        for (const bool ended : {false, true}) {
            server.setFile(filePath("match_high_speed"), pictureInfo(ended ? 3 : 2));
            auto table = pageTable(night);
            auto view = FootballTongjiView::create({0, 0, 375, 0});
            table->setTableHeaderView(view);
            view->setMatchId(statstest::kMatchId);
            // Counts reports whatever their flag says; the wait below needs only the first one.
            int reports = 0;
            view->setTongjiState([&](bool, const std::shared_ptr<ui::TableView>&) { ++reports; });
            // A start time of now lets the view fetch at once instead of waiting for the kick-off.
            view->setMatchBeginTime(fnd::Date::now());
            view->creatContentViewWithHostTeam("江东流星", "松原铁卫", kDay, {}, table);
            ASSERT_TRUE(qvtest::runUntil([&] { return reports > 0; }));
            // Stopped before drawing, so that no later update changes the view while its picture
            // is taken.
            view->timerUpdateStop();
            keep(table, "football-statistics-" + std::string(ended ? "ended" : "live") + "-" + theme + ".png");
        }
        for (const int formation : {0, 442}) {
            server.setFile(filePath("match_high_speed"), pictureInfo(2));
            server.setFile(filePath("match_lineup"), pictureLineUp(formation));
            auto table = pageTable(night);
            auto view = FootballLiveUpView::create({0, 0, 375, 0});
            table->setTableHeaderView(view);
            view->setMatchId(statstest::kMatchId);
            view->creatContentViewWithHostTeam("江东流星", "松原铁卫", kDay, {}, table);
            // The two pages are ready at different moments: the list once its record is there, the
            // pitch once its controller exists and has guest players. The controller is tested
            // first because it may still be null.
            ASSERT_TRUE(qvtest::runUntil([&] {
                return formation == 0 ? view->showItem != nullptr
                                      : view->castVC && !view->castVC->castListView->guestCastList.empty();
            }));
            // Lets 0.3 seconds pass on the test clock and then waits for open loads, so the
            // picture shows a settled page.
            qvtest::advance(0.3);
            ASSERT_TRUE(qvtest::waitForLoadsToEnd());
            keep(table, std::string(formation == 0 ? "football-line-up-list-" : "football-line-up-pitch-") + theme + ".png");
        }
    }
    // The theme manager is shared by the whole process, so the day theme is put back for the tests
    // that follow.
    ui::ThemeManager::sharedManager().setCurrentTheme("DAY");
}

}  // namespace
