#pragma once

#include "match/KRTMelange.h"
#include "platform/ui/scroll/ScrollView.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ui {
class DisplayLink;
class TextLayer;
}  // namespace ui
class PXNSubtitleView;

// The barrage strip: a horizontal strip along the bottom of the inside page through which the
// comments of the chosen room roll from right to left, in lines 28 pt apart. A display link
// moves the strip's own scroll position by the speed each frame, lets at most one item leave
// (once scrolled out on the left) and at most one waiting item enter (in the first line whose
// last item has fully come into view).
class KRTMelangeMaster : public ui::ScrollView {
public:
    static std::shared_ptr<KRTMelangeMaster> create(const gfx::Rect& frame = {}) { return make<KRTMelangeMaster>(frame); }
    ~KRTMelangeMaster() override;
    std::string className() const override { return "KRTMelangeMaster"; }

    void addKRTMelange(const KRTMelange& item) { dataStorage.push_back(item); }
    // Starts the frames (nothing when they already run).
    void runActivity();
    void stopActivity();
    // Stops, drops every item and starts rolling again a second later; the scroll position stays.
    void reset();
    void layoutSubviews() override;

    // One frame, its speed (points per frame, following the backlog), the move and the first
    // free line (none when every line is busy).
    void runMainFrequencyAction();
    // The display link's call at `timestamp`: one step for each frame due since the last call.
    void runFramesDue(double timestamp);
    double speed();
    void animatedBySpeed(double speed);
    std::optional<double> rowOfPositionFromNumbers() const;
    // New layers for a plain item and for an item of room 3.
    std::shared_ptr<ui::TextLayer> textLayer() const;
    std::shared_ptr<PXNSubtitleView> subtitleView() const;
    // Back to the start of the strip.
    void resetOffset();

    bool isRunning() const { return displayLink != nullptr; }
    int resetCount() const { return resetCount_; }

    // Items waiting to enter, first in first out.
    std::deque<KRTMelange> dataStorage;
    // The y positions of the lines and the last item placed in each.
    std::vector<double> rowNumbers;
    std::map<double, KRTMelange> spirits;
    double oldSpeed = 0;
    gfx::Point animatedOffset;
    std::shared_ptr<ui::DisplayLink> displayLink;

    // The room whose items roll as bubbles.
    static constexpr std::int64_t kBubbleRoom = 3;

protected:
    KRTMelangeMaster() = default;
    friend class ui::View;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void placeItem(const KRTMelange& item, double line);

    int resetCount_ = 0;
    std::optional<double> lastFrameTime_;
};
