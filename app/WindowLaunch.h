#pragma once

#include <memory>

namespace ui {
class Window;
}

// A new window over the main screen: status bar shown in the light style, white background,
// key and visible.
std::shared_ptr<ui::Window> appWindow();
