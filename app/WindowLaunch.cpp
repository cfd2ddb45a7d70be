/*
 * Sets up the status bar and the background before making the window key and visible, so it first
 * appears complete; the caller gets the shared pointer.
 */
#include "app/WindowLaunch.h"

#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/core/Window.h"

std::shared_ptr<ui::Window> appWindow() {
    auto window = ui::Window::create(ui::Screen::mainScreen().bounds());
    auto& application = ui::Application::sharedApplication();
    application.setStatusBarHidden(false);
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    window->setBackgroundColor(gfx::Color::white());
    window->makeKeyAndVisible();
    return window;
}
