/*
 * Builds JSON day files, serves them from a loopback server and drives a video list screen that
 * loads them, so tests can compare the requests made with the rows and texts shown. SetUp
 * redirects connections before the screen exists; a test then sets its routes and followed teams,
 * calls show() to build the window, and settle() to let replies and timers run out. The checks
 * read the server's request log, the list or the view tree. TearDown settles once more before
 * releasing the screen, because replies may still be on their way.
 */
#include "tests/video/VideoTabFixture.h"

#include "app/AppDelegate.h"
#include "app/KRTBannerContent.h"
#include "app/SettingValues.h"
#include "core/Common.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "ui/BaseNAViewController.h"

#include <cstdlib>
#include <functional>

namespace videotest {

// The short title is the title with 短 in front, so a test can tell which of the two a row shows.
// porder goes out as a string: 3 becomes "3".
fnd::Json clip(const std::string& title, const std::string& label, const std::string& position, int porder,
                const std::string& createtime) {
    return {{"title", title},       {"shortTitle", "短" + title}, {"url", "/nba/20261214/1.htm"},
            {"createtime", createtime}, {"pinglun", "video-nba-1"}, {"lable", label},
            {"type", "nba"},        {"position", position},     {"porder", std::to_string(porder)}};
}

fnd::Json dayFile(const std::string& date, const fnd::Json& videos) {
    return {{"date", date}, {"date_str", date + " 星期"}, {"video_arr", videos}};
}

// Numbering starts at 1 and the number doubles as porder: videos("a", 2) gives "a 1" with porder
// "1" and "a 2" with "2". A count of 0 gives an empty array.
fnd::Json videos(const std::string& prefix, int count, const std::string& position) {
    fnd::Json list = fnd::Json::array();
    for (int i = 1; i <= count; ++i) list.push_back(clip(prefix + " " + std::to_string(i), "篮球", position, i));
    return list;
}

// A day without rows still adds an empty list, so the outer index matches the day's index in the
// list.
std::vector<std::vector<std::string>> titlesOf(const VideoList& list, bool replay) {
    std::vector<std::vector<std::string>> days;
    for (const auto& day : list) {
        std::vector<std::string> titles;
        for (const auto& row : day.rows) {
            const auto* item = videoItemOf(row);
            titles.push_back(item ? videoItemTitle(*item, replay) : "[ad]");
        }
        days.push_back(titles);
    }
    return days;
}

std::string dayText(int daysAgo) {
    const auto text = Common::getDateStringFromDate(fnd::Date::now().adding(-86400.0 * daysAgo));
    // The date takes the first ten characters: "2026-12-14 08:00:00" would be cut to "2026-12-14".
    return text.substr(0, 10);
}

std::shared_ptr<TeamItem> team(const std::string& name, const std::string& league,
                               const std::vector<std::string>& alias) {
    auto item = std::make_shared<TeamItem>();
    item->infoName = name;
    item->infoLeague = league;
    // A team without aliases gets a list holding one empty string, not an empty list.
    item->infoAlias = alias.empty() ? std::vector<std::string>{""} : alias;
    return item;
}

void VideoTabFixture::SetUp() {
    VideolistViewController::resetForTesting();
    QVInformationCommonTableViewCell::resetForTesting();
    const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
}

void VideoTabFixture::TearDown() {
    // Settling comes first, while the screen still exists to receive late replies. EXPECT rather
    // than ASSERT lets the cleanup below run even when it fails.
    EXPECT_TRUE(settle());
    video.reset();
    nav.reset();
    window.reset();
    ui::Application::sharedApplication().setDelegate({});
    app.reset();
    unsetenv("QUORVEX_CONNECT_TO");
    VideolistViewController::resetForTesting();
    QVInformationCommonTableViewCell::resetForTesting();
}

void VideoTabFixture::follow(const std::vector<std::shared_ptr<TeamItem>>& teams, long long type) {
    AttentionTeamManager::sharedManager().teamCustomLabels = teams;
    focusType = type;
}

void VideoTabFixture::show(int news, int audio, double width, double height) {
    // The settings are stored before the controller is created, so they are in place whenever it
    // reads them.
    SettingValues::shared().news = news;
    SettingValues::shared().audio = audio;
    window = ui::Window::create({0, 0, width, height});
    video = ui::ViewController::create<VideolistViewController>();
    nav = BaseNAViewController::create(video);
    app = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(app);
    app->tabBarCtrl = ui::TabBarController::create();
    app->tabBarCtrl->setViewControllers({nav});
    window->setRootViewController(app->tabBarCtrl);
    window->makeKeyAndVisible();
    fnd::RunLoop::main().runUntilIdle();
    window->layoutIfNeeded();
    // The pages' first move ends.
    qvtest::advance(0.5);
}

// A finished load may set a timer that starts another load, so waiting and moving the clock
// alternate: three rounds of 0.5 s, then a last wait for loads begun by the final move. A wait
// that fails ends it with false.
bool VideoTabFixture::settle() {
    for (int round = 0; round < 3; ++round) {
        if (!qvtest::waitForLoadsToEnd()) return false;
        qvtest::advance(0.5);
    }
    return qvtest::waitForLoadsToEnd();
}

void VideoTabFixture::serve(const std::string& path, const std::string& body, int status) {
    // Body and status are captured by value because the handler runs after serve() has returned.
    server.route("GET", path, [body, status](const qvtest::ReceivedRequest&) {
        return status == 200 ? qvtest::Reply::json(body, status) : qvtest::Reply::text(body, status);
    });
}

void VideoTabFixture::serveDay(const std::string& folder, const std::string& date, const fnd::Json& videos) {
    serve("/json/video/" + folder + "/" + date + ".htm", dayFile(date, videos).dump());
}

std::vector<qvtest::ReceivedRequest> VideoTabFixture::requestsUnder(const std::string& prefix) const {
    std::vector<qvtest::ReceivedRequest> found;
    for (const auto& request : server.requests()) {
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (request.path.rfind(prefix, 0) == 0) found.push_back(request);
    }
    return found;
}

std::vector<std::string> VideoTabFixture::daysAsked(const std::string& folder) const {
    std::vector<std::string> days;
    const std::string prefix = "/json/video/" + folder + "/";
    for (const auto& request : requestsUnder(prefix)) {
        const auto rest = request.path.substr(prefix.size());
        // "2026-12-14.htm" has 14 characters, ten of date and four of ending. Asking for "luxiang"
        // therefore skips "zuqiu/2026-12-14.htm", which has 20.
        if (rest.size() == 14 && rest.compare(10, 4, ".htm") == 0) days.push_back(rest.substr(0, 10));
    }
    return days;
}

bool VideoTabFixture::showsText(const std::string& text) {
    if (window) window->layoutIfNeeded();
    // A std::function, because the lambda has to call itself for the subviews. A hidden view rules
    // out its whole subtree, and a label must match the text exactly.
    std::function<bool(const ui::View&)> visible = [&](const ui::View& view) {
        if (view.isHidden()) return false;
        if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
        for (const auto& child : view.subviews()) {
            if (visible(*child)) return true;
        }
        return false;
    };
    return window && visible(*window);
}

}  // namespace videotest
