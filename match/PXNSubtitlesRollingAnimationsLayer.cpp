/*
 * Rolls text messages across a scroll view by advancing its content offset on each display-link
 * tick. sendMessages() queues messages; a tick moves the strip, asks for one out-of-sight layer to
 * be removed and places at most one queued message in the first line with room. sections holds the
 * line positions found at layout, and spirts keeps the last message of each line under that same
 * value. Ticks do nothing until layout has produced lines.
 */
#include "match/PXNSubtitlesRollingAnimationsLayer.h"

#include "match/PXNSubtitleView.h"
#include "match/RollingLines.h"
#include "match/RollingTextLayer.h"
#include "platform/ui/core/TextLayer.h"

namespace {

// The layer never rises past this speed by itself (points per frame).
constexpr float kSubtitlesSpeedCeiling = 2.5F;
constexpr double kSubtitlesEntryGap = 10;

}  // namespace

void PXNSubtitlesRollingAnimationsLayer::initWithFrame(const gfx::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    setScrollEnabled(false);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    animatedOffset = contentOffset();
    setup();
}

void PXNSubtitlesRollingAnimationsLayer::setup() {
    displayManager = PXNSubtitlesDisplayManager::subtitlesDisplayManager();
    // The delegate pointer is weak, so the view and the manager it owns do not keep each other
    // alive.
    displayManager->delegate = sharedAs<PXNSubtitlesRollingAnimationsLayer>();
}

void PXNSubtitlesRollingAnimationsLayer::start() { displayManager->start(); }

void PXNSubtitlesRollingAnimationsLayer::stop() { displayManager->stop(); }

void PXNSubtitlesRollingAnimationsLayer::sendMessages(const std::vector<PXNSubtitlesMessage>& list) {
    messages.insert(messages.end(), list.begin(), list.end());
}

void PXNSubtitlesRollingAnimationsLayer::resetAnimations() {
    animatedOffset.x = 0;
    setContentOffset(animatedOffset, false);
}

void PXNSubtitlesRollingAnimationsLayer::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    // Lines are recomputed from the height. A line whose value changes finds no entry in spirts
    // and counts as free.
    sections = rolling::lineOrigins(bounds().size.height);
}

float PXNSubtitlesRollingAnimationsLayer::speed() {
    // The result is also the next call's input, so every call advances the speed; call this once
    // per tick.
    preSpeed = rolling::nextSpeed(preSpeed, messages.size(), kSubtitlesSpeedCeiling);
    return preSpeed;
}

void PXNSubtitlesRollingAnimationsLayer::animationWithSpeed(float speed) {
    animatedOffset.x += speed;
    setContentOffset(animatedOffset, false);
}

std::optional<double> PXNSubtitlesRollingAnimationsLayer::fetchJudgeIsRuninto() const {
    const double inView = animatedOffset.x + bounds().size.width;
    for (const double line : sections) {
        // The exact lookup of a double works because the keys are copied from sections. If the
        // occupant's layer is gone, its x and width read 0.
        const auto last = spirts.find(line);
        // A line is free once its last message has fully passed the right edge. With offset 100
        // and width 320 the edge is 420: a message at 330 that is 80 wide ends at 410 and frees
        // the line, one 90 wide ends at 420 and does not.
        if (last == spirts.end() || last->second.x() + last->second.width() < inView) return line;
    }
    return std::nullopt;
}

void PXNSubtitlesRollingAnimationsLayer::didActionDisplayLink(ui::DisplayLink& /*link*/) {
    if (sections.empty()) return;
    animationWithSpeed(speed());
    rolling::removeOneLayerOutOfSight(*layer(), animatedOffset.x);
    if (messages.empty()) return;
    // Without a free line the message stays at the front of the queue and is tried again on the
    // next tick.
    const auto line = fetchJudgeIsRuninto();
    if (!line) return;
    const PXNSubtitlesMessage message = messages.front();
    messages.pop_front();
    placeMessage(message, *line);
}

void PXNSubtitlesRollingAnimationsLayer::placeMessage(const PXNSubtitlesMessage& message, double line) {
    // The position is in content coordinates, just beyond the visible right edge: 320 + 100 + 10 =
    // 430.
    const double x = bounds().size.width + animatedOffset.x + kSubtitlesEntryGap;
    PXNSubtitlesObject occupant;
    occupant.layer = rolling::enter(*layer(), message.message, message.type == kBubbleType, x, line,
                                    [this] { return fetchTextLayer(); });
    spirts[line] = occupant;
}

std::shared_ptr<ui::TextLayer> PXNSubtitlesRollingAnimationsLayer::fetchTextLayer() const {
    return rollingTextLayer(16, 16, false);
}

std::shared_ptr<PXNSubtitleView> PXNSubtitlesRollingAnimationsLayer::subtitleView() const {
    return PXNSubtitleView::create();
}
