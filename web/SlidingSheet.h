#pragma once

#include <functional>
#include <memory>

namespace gfx {
struct Size;
}  // namespace gfx
namespace ui {
class Button;
class View;
}  // namespace ui

// What the two sliding share sheets share: the screen size for the status-bar orientation, the
// dimming layer that a tap hides, the slide and fade, and the icon buttons with their labels.
namespace slidingsheet {

// W and H: the shorter side and the longer one in portrait, swapped in landscape.
gfx::Size orientedScreenSize();
// The full-window dimming layer (white 0.25 at alpha 0.4, alpha 0, hidden) whose tap calls
// `onTap`, holding `sheet` with its top edge at H.
std::shared_ptr<ui::View> makeDimmingLayer(const std::shared_ptr<ui::View>& sheet, std::function<void()> onTap);
// Adds the layer to the key window and slides the sheet up while the layer fades in.
void show(const std::shared_ptr<ui::View>& layer, const std::shared_ptr<ui::View>& sheet);
// Slides the sheet down while the layer fades out, then hides and removes the layer and calls
// `done`.
void hide(const std::shared_ptr<ui::View>& layer, const std::shared_ptr<ui::View>& sheet, std::function<void()> done);
// A 40 x 40 icon button at (x, y) with the label (50 x 20, 8 points below, centred) in `parent`.
std::shared_ptr<ui::Button> addIconButton(ui::View& parent, double x, double y, const char* image, const char* label,
                                          std::function<void()> action, std::weak_ptr<const void> owner);

}  // namespace slidingsheet
