#pragma once

#include <memory>

namespace ui {
class TextLayer;
}  // namespace ui

// A text layer for a rolling item: the system font of `faceSize` drawn at `fontSize`, centred,
// at the main screen's scale, clear; grey ("#999999") in the night theme when `followsTheme`,
// black otherwise.
std::shared_ptr<ui::TextLayer> rollingTextLayer(double faceSize, double fontSize, bool followsTheme);
