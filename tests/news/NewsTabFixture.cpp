/*
 * Puts the news tab on a test window and feeds it from a loopback server that answers from an
 * in-memory table of paths. Tests fill the table, show() builds the screen, settle() waits for the
 * loads, and the text helpers walk the view tree for the outcome. One mutex guards the table and
 * the holds, so a test can change or delay an answer while the screen runs. The environment
 * variable and the application delegate are process-wide, so two fixtures cannot run side by side.
 */
#include "tests/news/NewsTabFixture.h"

#include "app/AppDelegate.h"
#include "app/KRTBannerContent.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "follow/KRTGather.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "ui/BaseNAViewController.h"

#include <condition_variable>
#include <cstdlib>

namespace newstest {

fnd::Json item(const std::string& title, const std::string& type, const std::string& label, const std::string& model) {
    return {{"title", title}, {"type", type}, {"label", label}, {"model", model}, {"url", "/news/2026-12-13/1.htm"},
            {"createtime", "2026-12-13 08:00:00"}};
}

fnd::Json items(const std::string& prefix, const std::string& type, const std::string& label, int count) {
    fnd::Json list = fnd::Json::array();
    // Numbering starts at 1: prefix "NBA" with count 2 gives "NBA 1" and "NBA 2". A count of 0
    // gives an empty array, not null.
    for (int i = 1; i <= count; ++i) list.push_back(item(prefix + " " + std::to_string(i), type, label));
    return list;
}

std::vector<std::string> titlesOf(const NewsList& list) {
    std::vector<std::string> titles;
    for (const auto& entry : list) {
        const auto gather = gatherOfEntry(entry);
        titles.push_back(gather ? gather->title : "[ad]");
    }
    return titles;
}

std::string dayFilePath(const std::string& day) { return "/json/news/gather/" + day + "_news_v2.htm"; }

// Shared by the server object and its route handlers, so a handler that is still running keeps the
// mutex and both maps alive.
struct NewsServer::State {
    std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, std::pair<std::string, int>> files;
    std::map<std::string, bool> held;
};

NewsServer::NewsServer() : state_(std::make_shared<State>()) {
    // Sends requests for port 80 to the loopback server. Members are built before this body runs,
    // so the port is already known.
    const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
}

NewsServer::~NewsServer() {
    {
        const std::lock_guard lock(state_->mutex);
        // Without holds, handlers blocked in setFile's wait can finish. This must happen before
        // the member server is destroyed, which follows this body.
        state_->held.clear();
    }
    state_->released.notify_all();
    unsetenv("QUORVEX_CONNECT_TO");
}

void NewsServer::setFile(const std::string& path, std::string body, int status) {
    bool known = false;
    {
        const std::lock_guard lock(state_->mutex);
        known = state_->files.count(path) > 0;
        state_->files[path] = {std::move(body), status};
    }
    // A path gets one route. Later calls replace the stored body and status, which the handler
    // looks up when it answers.
    if (known) return;
    const auto state = state_;
    server.route("GET", path, [state, path](const qvtest::ReceivedRequest&) {
        std::unique_lock lock(state->mutex);
        // The wait gives up the mutex, so setFile and release can run meanwhile. The file is read
        // after the wait, so a body set during the hold is the one sent.
        state->released.wait(lock, [&] { return !state->held[path]; });
        const auto [body, code] = state->files.at(path);
        return code == 200 ? qvtest::Reply::json(body, code) : qvtest::Reply::text(body, code);
    });
}

void NewsServer::hold(const std::string& path) {
    const std::lock_guard lock(state_->mutex);
    state_->held[path] = true;
}

void NewsServer::release(const std::string& path) {
    {
        const std::lock_guard lock(state_->mutex);
        state_->held[path] = false;
    }
    state_->released.notify_all();
}

std::size_t NewsServer::count(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& request : server.requests()) {
        if (request.path == path) ++n;
    }
    return n;
}

std::vector<std::string> NewsServer::daysAsked() const {
    std::vector<std::string> days;
    const std::string prefix = "/json/news/gather/";
    for (const auto& request : server.requests()) {
        // The ten characters after the prefix are the day:
        // "/json/news/gather/2026/12/13_news_v2.htm" gives "2026/12/13". A day asked for twice is
        // listed twice.
        if (request.path.rfind(prefix, 0) == 0) days.push_back(request.path.substr(prefix.size(), 10));
    }
    return days;
}

void NewsTabFixture::SetUp() {
    NewslistViewController::resetForTesting();
    QVInformationCommonTableViewCell::resetForTesting();
    // Days without a file answer 404 (set before any other route by the tests).
    site.setFile("/json/news/nba_top.htm", R"({"toplist":[]})");
    site.setFile("/json/news/zuqiu_top.htm", R"({"toplist":[]})");
}

void NewsTabFixture::TearDown() {
    // EXPECT rather than ASSERT, so the clean-up below still runs when a load does not end.
    EXPECT_TRUE(settle());
    news.reset();
    nav.reset();
    window.reset();
    ui::Application::sharedApplication().setDelegate({});
    app.reset();
    NewslistViewController::resetForTesting();
    QVInformationCommonTableViewCell::resetForTesting();
}

void NewsTabFixture::show(int defaultPage, double width, double height) {
    SettingValues::shared().news = defaultPage;
    window = ui::Window::create({0, 0, width, height});
    news = ui::ViewController::create<NewslistViewController>();
    nav = BaseNAViewController::create(news);
    // The news tab of a tab bar, as the application holds it.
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

bool NewsTabFixture::settle() {
    // The second wait covers loads started by the consequences of the first ones. A step that
    // fails ends the chain with false.
    return qvtest::waitForLoadsToEnd() && qvtest::runUntil([] { return true; }) && qvtest::waitForLoadsToEnd();
}

void NewsTabFixture::serveDays(const std::vector<std::pair<std::string, fnd::Json>>& days) {
    for (const auto& [day, body] : days) site.setFile(dayFilePath(day), body.dump());
}

bool NewsTabFixture::treeHasText(const ui::View& view, const std::string& text) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
    for (const auto& child : view.subviews()) {
        if (treeHasText(*child, text)) return true;
    }
    return false;
}

bool NewsTabFixture::showsText(const std::string& text) {
    if (window) window->layoutIfNeeded();
    // A hidden view rules out its whole subtree, unlike in treeHasText. The lambda calls itself,
    // which is why it is stored in a named std::function.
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

}  // namespace newstest
