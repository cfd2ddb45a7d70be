#pragma once

// A video tab screen on a window, in its navigation controller inside a tab bar, against a
// loopback server that stands in for every host (the requests keep their real host names).

#include "video/VideolistViewController.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include "platform/foundation/Json.h"
#include "platform/ui/controls/SegmentedControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ui {
class NavigationController;
class Window;
}  // namespace ui
class AppDelegate;
class TeamItem;

namespace videotest {

// A video item of a day file.
fnd::Json clip(const std::string& title, const std::string& label = "篮球", const std::string& position = "",
                int porder = 0, const std::string& createtime = "2026-12-14 08:00:00");
// A day file: {"date", "date_str", "video_arr"}.
fnd::Json dayFile(const std::string& date, const fnd::Json& videos);
// `count` videos titled "<prefix> 1" ...
fnd::Json videos(const std::string& prefix, int count, const std::string& position = "首页推荐");
// The titles of a list's rows, day by day ("[ad]" for a banner).
std::vector<std::vector<std::string>> titlesOf(const VideoList& list, bool replay = false);
// "yyyy-MM-dd" of the day `daysAgo` before today.
std::string dayText(int daysAgo);
// A followed team.
std::shared_ptr<TeamItem> team(const std::string& name, const std::string& league = "",
                               const std::vector<std::string>& alias = {});

class VideoTabFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the screen with the stored "news" and "audio" settings.
    void show(int news, int audio = 0, double width = 375, double height = 667);
    // Every request has been answered and its consequences have run.
    bool settle();
    // Serves a body at a path (status 200 unless given); a path not set answers 404.
    void serve(const std::string& path, const std::string& body, int status = 200);
    void serveDay(const std::string& folder, const std::string& date, const fnd::Json& videos);
    // The requests of a path prefix, in order.
    std::vector<qvtest::ReceivedRequest> requestsUnder(const std::string& prefix) const;
    // The days asked of a day-file folder ("nba", "luxiang/zuqiu", ...), in order.
    std::vector<std::string> daysAsked(const std::string& folder) const;
    bool showsText(const std::string& text);
    void follow(const std::vector<std::shared_ptr<TeamItem>>& teams, long long type);

    qvtest::LoopbackServer server;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<VideolistViewController> video;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<AppDelegate> app;
};

}  // namespace videotest
