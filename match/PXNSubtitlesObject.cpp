/*
 * Reads position and size from the frame of a weakly held layer, looked up afresh on every call,
 * so a moving or removed layer is noticed.
 */
#include "match/PXNSubtitlesObject.h"

#include "platform/ui/core/Layer.h"

namespace {

gfx::Rect frameOf(const std::weak_ptr<ui::Layer>& layer) {
    const auto shown = layer.lock();
    return shown ? shown->frame() : gfx::Rect{};
}

}  // namespace

double PXNSubtitlesObject::x() const { return frameOf(layer).origin.x; }
double PXNSubtitlesObject::y() const { return frameOf(layer).origin.y; }
double PXNSubtitlesObject::width() const { return frameOf(layer).size.width; }
double PXNSubtitlesObject::height() const { return frameOf(layer).size.height; }
