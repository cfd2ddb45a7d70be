#pragma once

#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace ui {
class Layer;
class TextLayer;
}  // namespace ui

// What the barrage strip and the rolling subtitles layer share: both roll items from right to
// left in lines 28 pt apart, one item entering and one leaving per frame, at a speed that
// follows the number of items waiting.
namespace rolling {

// The y positions of the lines of a strip `height` high: 8, 36, 64, ... while below the height.
std::vector<double> lineOrigins(double height);

// The next speed (points per frame) for `waiting` items: towards 1 + 0.5 per 5 waiting items
// by 0.001 a frame, rising only while below `ceiling` and falling only while above 1; an unset
// speed (0) starts at 1. `Number` is the precision the speed is kept in.
template <class Number>
Number nextSpeed(Number current, std::size_t waiting, Number ceiling) {
    const Number target = static_cast<Number>(waiting / 5) * static_cast<Number>(0.5) + 1;
    Number speed = current == 0 ? Number(1) : current;
    const Number step = static_cast<Number>(0.001);
    if (target > speed && speed < ceiling) {
        speed += step;
    } else if (target < speed && speed > 1) {
        speed -= step;
    }
    return speed;
}

// A layer that rolls: a text layer or a bubble.
bool isRollingLayer(const ui::Layer& layer);
// Removes the first rolling sublayer of `strip` whose right edge is at or left of `leftEdge`.
void removeOneLayerOutOfSight(ui::Layer& strip, double leftEdge);
// The right edge of a line's last item: none when the line has none or its layer is gone.
std::optional<double> rightEdgeOf(const std::weak_ptr<ui::Layer>& layer);

// Makes the layer of an item entering at (x, line) and adds it to `strip`: a bubble 20 pt high
// sized to its text, or a text layer from `makeText` at its preferred size.
std::shared_ptr<ui::Layer> enter(ui::Layer& strip, const std::string& text, bool bubble, double x, double line,
                                 const std::function<std::shared_ptr<ui::TextLayer>()>& makeText);

}  // namespace rolling
