#pragma once

namespace ui {
class ViewController;
}

// Whether `controller` is the screen the user has in front: it has appeared or is appearing
// (nothing pushed over it, its tab and page shown) and neither it nor a container of it
// presents another screen. A late answer that would open a panel or push a page over the
// screen acts only then, so that it never lands on top of where the user has gone since.
bool isOnTopAndVisible(const ui::ViewController& controller);
