// Pictures of the basketball statistics tab, live and ended, by day and by night (kept in
// QV_TEST_PNG_DIR when it is set).

#include "platform/foundation/Json.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "stats/BifenView.h"
#include "tests/stats/BasketballFiles.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Both themes are drawn in both match states, which gives four pictures. The table and its header
// view are built anew for each, so no data from an earlier picture can show in a later one.
TEST(BifenViewPictureTest, LiveAndEndedByDayAndNight) {
    for (const bool night : {false, true}) {
        ui::ThemeManager::sharedManager().setCurrentTheme(night ? "NIGHT" : "DAY");
        for (const bool ended : {false, true}) {
            auto table = ui::TableView::create({0, 0, 375, 667});
            table->setBackgroundColor(night ? gfx::Color::fromHexString("#18202E") : gfx::Color::white());
            auto view = BifenView::create({0, 0, 375, 0});
            table->setTableHeaderView(view);
            // The number is the kind handed to dealBackData, and the files go in as listed, with 5
            // ahead of 3 and 4. Only the kind 0 file differs between a live and an ended match.
            const std::pair<std::int64_t, std::string> files[] = {
                {0, statstest::bifenData(ended ? "3" : "2", ended ? "-1" : "2")}, {1, statstest::playerData(1)},
                {2, statstest::scoreTeamData()}, {5, statstest::onCourtData()}, {3, statstest::scoreRankData()},
                {4, statstest::statsTeamData()}};
            for (const auto& [kind, data] : files) {
                view->dealBackData(fnd::Json{{"id", "f"}, {"code", 1}, {"data", fnd::Json::parse(data)}}, kind);
            }
            // The table is in no window here, so its layout is forced before it is drawn.
            table->layoutIfNeeded();
            const std::string name = std::string("statistics-") + (ended ? "ended" : "live") + "-" + (night ? "night" : "day") + ".png";
            const auto path = qvtest::appHome() / name;
            EXPECT_TRUE(ui::renderToPNG(table, path, 1)) << name;
            // This is a coarse check that something was written, not a comparison of pixels.
            EXPECT_GT(std::filesystem::file_size(path), 1000u) << name;
            if (const char* keep = std::getenv("QV_TEST_PNG_DIR")) {
                std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }
    // The theme manager is shared by the whole process, and the last pass leaves it at night.
    ui::ThemeManager::sharedManager().setCurrentTheme("DAY");
}

}  // namespace
