#include "match/KRTMelangeMaster.h"

#include "match/PXNSubtitleView.h"
#include "match/RollingLines.h"
#include "match/RollingTextLayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/core/TextLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// The strip never rises past this speed by itself (points per frame).
constexpr double kStripSpeedCeiling = 3;
// New items start this far right of the strip's right edge.
constexpr double kStripEntryGap = 10;
constexpr double kStripRestartDelay = 1.0;
// The most steps one call of the display link catches up (a sixth of a second): after a longer
// stall the strip goes on from where it was rather than jumping.
constexpr int kMostFramesCaughtUp = 10;

}  // namespace

void KRTMelangeMaster::initWithFrame(const gfx::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    setScrollEnabled(false);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setScrollsToTop(false);
    setBackgroundColor(gfx::Color::clear());
    animatedOffset = contentOffset();
}

KRTMelangeMaster::~KRTMelangeMaster() {
    fnd::RunLoop::main().cancelAll(this);
    if (displayLink) displayLink->invalidate();
}

void KRTMelangeMaster::runActivity() {
    if (displayLink) return;
    const std::weak_ptr<KRTMelangeMaster> weakSelf = sharedAs<KRTMelangeMaster>();
    displayLink = ui::DisplayLink::displayLinkWithTarget(weakSelf, [weakSelf](ui::DisplayLink& link) {
        if (const auto self = weakSelf.lock()) self->runFramesDue(link.timestamp());
    });
    displayLink->addToRunLoop();
}

void KRTMelangeMaster::stopActivity() {
    if (displayLink) displayLink->invalidate();
    displayLink.reset();
    lastFrameTime_.reset();
}

void KRTMelangeMaster::reset() {
    stopActivity();
    auto& loop = fnd::RunLoop::main();
    loop.cancelAll(this);
    for (const auto& sub : std::vector(layer()->sublayers())) sub->removeFromSuperlayer();
    dataStorage.clear();
    spirits.clear();
    oldSpeed = 0;
    ++resetCount_;
    const std::weak_ptr<KRTMelangeMaster> weakSelf = sharedAs<KRTMelangeMaster>();
    loop.postAfter(kStripRestartDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->runActivity();
    }, this);
}

void KRTMelangeMaster::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    rowNumbers = rolling::lineOrigins(bounds().size.height);
}

double KRTMelangeMaster::speed() {
    oldSpeed = rolling::nextSpeed(oldSpeed, dataStorage.size(), kStripSpeedCeiling);
    return oldSpeed;
}

void KRTMelangeMaster::animatedBySpeed(double speed) {
    animatedOffset.x += speed;
    setContentOffset(animatedOffset, false);
}

std::optional<double> KRTMelangeMaster::rowOfPositionFromNumbers() const {
    const double inView = animatedOffset.x + bounds().size.width;
    for (const double line : rowNumbers) {
        const auto last = spirits.find(line);
        if (last == spirits.end()) return line;
        const auto rightEdge = rolling::rightEdgeOf(last->second.textLayer);
        if (!rightEdge || *rightEdge < inView) return line;
    }
    return std::nullopt;
}

void KRTMelangeMaster::runMainFrequencyAction() {
    if (rowNumbers.empty()) return;
    animatedBySpeed(speed());
    rolling::removeOneLayerOutOfSight(*layer(), animatedOffset.x);
    if (dataStorage.empty()) return;
    const auto line = rowOfPositionFromNumbers();
    if (!line) return;
    const KRTMelange item = dataStorage.front();
    dataStorage.pop_front();
    placeItem(item, *line);
}

// A busy main thread draws fewer frames than the screen's sixty a second. The strip takes a step
// for each frame that was due, so it keeps its pace (and its backlog stays short) instead of
// slowing down with the frame rate.
void KRTMelangeMaster::runFramesDue(double timestamp) {
    int due = 1;
    if (lastFrameTime_) {
        const double frames = std::round((timestamp - *lastFrameTime_) / ui::DisplayLink::kFrameDuration);
        due = static_cast<int>(std::clamp(frames, 1.0, static_cast<double>(kMostFramesCaughtUp)));
    }
    lastFrameTime_ = timestamp;
    for (int step = 0; step < due; ++step) runMainFrequencyAction();
}

void KRTMelangeMaster::placeItem(const KRTMelange& item, double line) {
    const double x = bounds().size.width + animatedOffset.x + kStripEntryGap;
    KRTMelange placed = item;
    placed.textLayer = rolling::enter(*layer(), item.text, item.room == kBubbleRoom, x, line, [this] { return textLayer(); });
    spirits[line] = placed;
}

std::shared_ptr<ui::TextLayer> KRTMelangeMaster::textLayer() const { return rollingTextLayer(15, 15, true); }

std::shared_ptr<PXNSubtitleView> KRTMelangeMaster::subtitleView() const { return PXNSubtitleView::create(); }

void KRTMelangeMaster::resetOffset() {
    animatedOffset.x = 0;
    setContentOffset(animatedOffset, false);
}
