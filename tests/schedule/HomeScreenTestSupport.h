#pragma once

// A home schedule screen on a window, in its navigation controller, against a loopback site.

#include "schedule/RootViewController.h"

#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "tests/schedule/ScheduleFixtures.h"
#include "tests/schedule/ScoreServer.h"
#include "ui/BaseNAViewController.h"

#include <gtest/gtest.h>

namespace scheduletest {

// Whether a label of the tree shows the text.
inline bool treeShowsText(const ui::View& view, const std::string& text) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->isHidden() && label->text() == text) {
        return true;
    }
    for (const auto& child : view.subviews()) {
        if (!child->isHidden() && treeShowsText(*child, text)) return true;
    }
    return false;
}

class HomeScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppConfig::sharedManager().setUrlDomain(site.origin());
        KRTScoreActivityHelper::sharedActivity().scoreHostBase = site.origin();
        site.setFile("/json/hot/24hours.htm",
                     R"({"is_show":true,"title":"12月13日","important_title":"24小时热点","news":[],"video":[]})");
        site.setFile("/json/quorvex/saishi2.htm", "[]");
        site.setFile("/json/list_code.htm", R"({"code":"1"})");
        site.setFile("/json/list.htm", R"({"code":1,"list":[]})");
    }
    void TearDown() override {
        KRTScoreActivityHelper::sharedActivity().stop();
        // Loads end before the test does, team logos of important rows included.
        EXPECT_TRUE(root ? settle(*root) : settle());
        root.reset();
        nav.reset();
        window.reset();
    }
    void serveDay(const fnd::Json& entries) {
        site.setFile("/json/quorvex/saishi.htm", fnd::Json::array({scheduleDay("2026-12-13", entries)}).dump());
    }
    // Opens the screen on a home page (1 新闻, 2 关注, 3 重要, 4 全部).
    void show(int homePage, double width = 320, double height = 568) {
        SettingValues::shared().quorvex = homePage;
        window = ui::Window::create({0, 0, width, height});
        root = ui::ViewController::create<RootViewController>();
        nav = BaseNAViewController::create(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }
    // The first load and its automatic follow-ups (a short page asks for more by itself) have
    // come back and been merged.
    bool waitForQuietLists() {
        return qvtest::runUntil([&] { return site.count("/json/quorvex/saishi.htm") >= 1; }) && settle(*root) &&
               !root->isRefresh && !root->isLoadMore;
    }
    bool showsText(const std::string& text) const { return window && treeShowsText(*window, text); }

    ScoreServer site;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<RootViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace scheduletest
