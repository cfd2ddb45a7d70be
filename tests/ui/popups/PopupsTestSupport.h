#pragma once

#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <memory>

// A 320 x 568 phone screen with the fixed text measurer, and a key window filling it.
class PopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().setProfileForTesting(ui::ScreenProfile::iPhone5());
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        window = ui::Window::create({0, 0, 320, 568});
        window->makeKeyAndVisible();
    }

    std::shared_ptr<ui::Window> window;
};
