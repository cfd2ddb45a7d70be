#pragma once

#include "platform/ui/core/View.h"

#include <cstdint>
#include <memory>

// A round progress indicator for uploads and downloads on a dark rounded square: a pie
// (waitingMode 1) or a ring (any other mode). Reaching 1 hides it.
class ProgressView : public ui::View {
public:
    static std::shared_ptr<ProgressView> create(const gfx::Rect& frame = {}) { return make<ProgressView>(frame); }

    double progress() const { return progress_; }
    void setProgress(double progress);
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

    std::int32_t waitingMode = 1;

protected:
    friend class ui::View;
    ProgressView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    double progress_ = 0;
};
