#pragma once

#include "match/PXNSubtitlesDisplayManager.h"
#include "match/PXNSubtitlesObject.h"
#include "platform/ui/scroll/ScrollView.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class TextLayer;
}  // namespace ui
class PXNSubtitleView;

// One message for the rolling subtitles layer: its look (3 rolls as a bubble) and its text.
struct PXNSubtitlesMessage {
    std::int64_t type = 0;
    std::string message;
};

// A rolling-message view built like the barrage strip but fed with messages directly: its
// display manager's frames move it by the speed, let one message leave and one enter.
class PXNSubtitlesRollingAnimationsLayer : public ui::ScrollView, public PXNSubtitlesDisplayDelegate {
public:
    static std::shared_ptr<PXNSubtitlesRollingAnimationsLayer> create(const gfx::Rect& frame = {}) {
        return make<PXNSubtitlesRollingAnimationsLayer>(frame);
    }
    std::string className() const override { return "PXNSubtitlesRollingAnimationsLayer"; }

    void start();
    void stop();
    void sendMessages(const std::vector<PXNSubtitlesMessage>& list);
    // Back to the start of the strip.
    void resetAnimations();
    void layoutSubviews() override;

    bool responds(Op op) const override { return op == Op::DidActionDisplayLink; }
    void didActionDisplayLink(ui::DisplayLink& link) override;

    // The speed rule (kept in single precision), the move, the first free line and new layers.
    float speed();
    void animationWithSpeed(float speed);
    std::optional<double> fetchJudgeIsRuninto() const;
    std::shared_ptr<ui::TextLayer> fetchTextLayer() const;
    std::shared_ptr<PXNSubtitleView> subtitleView() const;

    std::deque<PXNSubtitlesMessage> messages;
    std::vector<double> sections;
    std::map<double, PXNSubtitlesObject> spirts;
    float preSpeed = 0;
    gfx::Point animatedOffset;
    std::shared_ptr<PXNSubtitlesDisplayManager> displayManager;

    static constexpr std::int64_t kBubbleType = 3;

protected:
    PXNSubtitlesRollingAnimationsLayer() = default;
    friend class ui::View;
    void initWithFrame(const gfx::Rect& frame) override;
    void setup();

private:
    void placeMessage(const PXNSubtitlesMessage& message, double line);
};
