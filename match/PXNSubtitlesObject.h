#pragma once

#include <memory>

namespace ui {
class Layer;
}  // namespace ui

// The last message placed in a line of the rolling subtitles layer: the layer that shows it.
// Its position and size are read from that layer's frame (0 while it has none).
class PXNSubtitlesObject {
public:
    double x() const;
    double y() const;
    double width() const;
    double height() const;

    std::weak_ptr<ui::Layer> layer;
};
