#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>

namespace ui {
class ViewController;
}

// Text bubbles at the bottom of a view (3 s, dismissed by a tap, one after the other per view).

// In the key window.
void showToast(const std::string& text);
// On the controller's navigation controller's view, else on its own view; anything but a
// text is ignored.
void showToast(ui::ViewController& controller, const fnd::Json& message);
