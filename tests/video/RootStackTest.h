#pragma once

// A window whose root is the application's root navigation stack (its bar hidden, as the tabs
// leave it), on the manual clock: for the pages the drawer and the downloads pages push on it.

#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <memory>

class RootStackTest : public ManualClockTest {
protected:
    void SetUp() override {
        ui::Application::sharedApplication().setDelegate(app);
        app->window = ui::Window::create({0, 0, 375, 667});
        app->rootNAVC = RootNAViewController::create(ui::ViewController::create<ui::ViewController>());
        app->rootNAVC->setNavigationBarHidden(true, false);
        app->window->setRootViewController(app->rootNAVC);
        app->window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }

    // Pushes the page without animation and lets its appearance end.
    void push(const std::shared_ptr<ui::ViewController>& page) {
        app->rootNAVC->pushViewController(page, false);
        advance(0.5);
    }
    std::shared_ptr<ui::ViewController> top() const { return app->rootNAVC->topViewController(); }

    std::shared_ptr<AppDelegate> app = AppDelegate::create();
};
