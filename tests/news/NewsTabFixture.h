#pragma once

// A news tab screen on a window, in its navigation controller, against a loopback server that
// stands in for every host (the requests keep their real host names).

#include "news/NewslistViewController.h"

#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include "platform/foundation/Json.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ui {
class NavigationController;
class Window;
}  // namespace ui
class KRTGather;
class AppDelegate;

namespace newstest {

// A day-file item.
fnd::Json item(const std::string& title, const std::string& type, const std::string& label,
               const std::string& model = "news");
// `count` items of one sport, titled "<prefix> 1" ...
fnd::Json items(const std::string& prefix, const std::string& type, const std::string& label, int count);
// The titles of a list's news items, in order ("[ad]" for an ad).
std::vector<std::string> titlesOf(const NewsList& list);
// The path of a day file: "/json/news/gather/yyyy/MM/dd_news_v2.htm".
std::string dayFilePath(const std::string& day);

class NewsServer {
public:
    NewsServer();
    ~NewsServer();
    // Serves the body at the path (status 200 unless given); a path not set answers 404.
    void setFile(const std::string& path, std::string body, int status = 200);
    // Holds the answers of the path until release() (0: no hold).
    void hold(const std::string& path);
    void release(const std::string& path);
    std::size_t count(const std::string& path) const;
    // The day-file days asked for, in order ("2026/12/13", ...).
    std::vector<std::string> daysAsked() const;

private:
    struct State;
    std::shared_ptr<State> state_;

public:
    qvtest::LoopbackServer server;
};

class NewsTabFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the screen (the default page setting: 0 followed, 1 NBA, 2 football).
    void show(int defaultPage, double width = 375, double height = 667);
    // Every request has been answered and its consequences have run.
    bool settle();
    // Serves the same day file for every day from `firstDay` back `days` days ("2026/12/13").
    void serveDays(const std::vector<std::pair<std::string, fnd::Json>>& days);
    bool showsText(const std::string& text);
    // A label of the tree that shows the text exactly (visible or not).
    static bool treeHasText(const ui::View& view, const std::string& text);

    NewsServer site;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<NewslistViewController> news;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<AppDelegate> app;
};

}  // namespace newstest
