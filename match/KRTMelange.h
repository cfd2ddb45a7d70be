#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Layer;
}  // namespace ui

// One comment rolling across the barrage strip: its text, the room it was posted in and, once
// it has entered, the layer that shows it (a text layer, or a bubble for room 3).
struct KRTMelange {
    std::string text;
    std::int64_t room = 0;
    std::weak_ptr<ui::Layer> textLayer;
};
