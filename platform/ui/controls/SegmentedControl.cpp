/*
 * Keeps a list of segments, lays them out in a row and turns touches into a selection.
 * segmentRects() is the one source of geometry: draw() paints from it and segmentAtPoint()
 * searches it, so a touch hits what is on screen. While a finger is down pressed_ follows it, and
 * lifting it moves the choice into selected_ and sends ValueChanged. Changes to the list adjust
 * selected_ so that it stays on the same segment or becomes kNoSegment.
 */
#include "platform/ui/controls/SegmentedControl.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/TextMeasurer.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kSegmentPadding = 8;
constexpr double kCornerRadius = 4;

}  // namespace

std::shared_ptr<SegmentedControl> SegmentedControl::create(const std::vector<std::string>& items) {
    auto control = make<SegmentedControl>();
    for (const auto& item : items) control->insertSegmentWithTitle(item, control->numberOfSegments());
    // Sized after the insertions, because sizeThatFits() adds up the segments present.
    control->setFrame({{0, 0}, control->sizeThatFits({})});
    return control;
}

void SegmentedControl::insert(Segment segment, long index) {
    // The upper limit is the count itself, which appends: index 9 in a list of three becomes 3.
    const long at = std::clamp(index, 0L, numberOfSegments());
    segments_.insert(segments_.begin() + at, std::move(segment));
    // Keeps the same segment selected. With 1 selected, an insertion at 0 or 1 moves the selection
    // to 2, and one at 2 leaves it alone.
    if (selected_ != kNoSegment && selected_ >= at) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, long index, bool) {
    insert(Segment{title, {}, true, 0}, index);
}

void SegmentedControl::insertSegmentWithImage(const gfx::Image& image, long index, bool) {
    insert(Segment{{}, image, true, 0}, index);
}

void SegmentedControl::removeSegmentAtIndex(long index, bool) {
    if (!valid(index)) return;
    segments_.erase(segments_.begin() + index);
    // Removing the selected segment clears the selection instead of passing it to a neighbour.
    // Removing an earlier one shifts it: 2 selected, 0 removed, gives 1. No action is sent in
    // either case.
    if (selected_ == index) {
        selected_ = kNoSegment;
    } else if (selected_ > index) {
        --selected_;
    }
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitle(const std::string& title, long index) {
    if (!valid(index)) return;
    segments_[index].title = title;
    // A segment shows a title or an image, and draw() looks at the image first, so a leftover
    // image would hide the new title.
    segments_[index].image = {};
    setNeedsDisplay();
}

std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(long index) const {
    // Empty for a bad index and for a segment that shows an image; a segment with a blank title
    // gives an empty string.
    if (!valid(index) || !segments_[index].image.isNull()) return std::nullopt;
    return segments_[index].title;
}

void SegmentedControl::setImage(const gfx::Image& image, long index) {
    if (!valid(index)) return;
    segments_[index].image = image;
    segments_[index].title.clear();
    setNeedsDisplay();
}

gfx::Image SegmentedControl::imageForSegmentAtIndex(long index) const {
    return valid(index) ? segments_[index].image : gfx::Image();
}

void SegmentedControl::setWidth(double width, long index) {
    if (!valid(index)) return;
    // A negative width becomes 0, which marks the segment as automatic.
    segments_[index].width = std::max(0.0, width);
    setNeedsDisplay();
}

double SegmentedControl::widthForSegmentAtIndex(long index) const { return valid(index) ? segments_[index].width : 0; }

void SegmentedControl::setEnabled(bool enabled, long index) {
    if (!valid(index)) return;
    segments_[index].enabled = enabled;
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(long index) const {
    return valid(index) && segments_[index].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(long index) {
    // Whether the segment is enabled isn't checked, so code can select one that a tap can't.
    selected_ = valid(index) ? index : kNoSegment;
    setNeedsDisplay();
}

std::vector<gfx::Rect> SegmentedControl::segmentRects() const {
    std::vector<gfx::Rect> rects;
    if (segments_.empty()) return rects;
    const gfx::Rect b = bounds();
    double fixed = 0;
    int automatic = 0;
    for (const auto& s : segments_) {
        if (s.width > 0) {
            fixed += s.width;
        } else {
            ++automatic;
        }
    }
    // Segments without a width split what the fixed ones leave. In 320 points, widths 80, 0, 0
    // give a share of 120 and left edges 0, 80 and 200. If the fixed widths exceed the bounds the
    // share is 0 and the row runs past the right edge.
    const double share = automatic > 0 ? std::max(0.0, b.width() - fixed) / automatic : 0;
    double x = b.minX();
    for (const auto& s : segments_) {
        const double w = s.width > 0 ? s.width : share;
        rects.push_back({x, b.minY(), w, b.height()});
        x += w;
    }
    return rects;
}

long SegmentedControl::segmentAtPoint(gfx::Point point) const {
    const auto rects = segmentRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(point)) return static_cast<long>(i);
    }
    // Also reached inside the bounds, when fixed widths alone don't fill the row.
    return kNoSegment;
}

double SegmentedControl::naturalWidth(const Segment& segment) const {
    const double content = segment.image.isNull()
                               ? gfx::TextMeasurer::current()->measure(segment.title, font_).size.width
                               : segment.image.size().width;
    // Padding on both sides: content 50 wide needs 66.
    return content + 2 * kSegmentPadding;
}

gfx::Size SegmentedControl::sizeThatFits(gfx::Size) const {
    double widest = 0;
    double fixed = 0;
    int automatic = 0;
    for (const auto& s : segments_) {
        if (s.width > 0) {
            fixed += s.width;
        } else {
            widest = std::max(widest, naturalWidth(s));
            ++automatic;
        }
    }
    // Automatic segments are all drawn equally wide, so each is given the widest one's need:
    // natural widths 40 and 66 ask for 132, not 106. With no segments the width is 0.
    return {fixed + widest * automatic, kHeight};
}

bool SegmentedControl::beginTrackingWithTouch(Touch& touch, const Event*) {
    pressed_ = segmentAtPoint(touch.locationInView(this));
    setNeedsDisplay();
    // Tracking goes on even when the touch is on no segment, so the finger can slide onto one.
    return true;
}

bool SegmentedControl::continueTrackingWithTouch(Touch& touch, const Event*) {
    const long under = segmentAtPoint(touch.locationInView(this));
    if (under != pressed_) {
        pressed_ = under;
        setNeedsDisplay();
    }
    return true;
}

void SegmentedControl::endTrackingWithTouch(Touch* touch, const Event* event) {
    // Cleared before the early returns, so the highlight goes away however the touch ends.
    pressed_ = kNoSegment;
    setNeedsDisplay();
    // Without a touch there is no position to select by, and the selection stays.
    if (!touch) return;
    const long index = segmentAtPoint(touch->locationInView(this));
    if (!valid(index) || !segments_[index].enabled) return;
    if (momentary_) {
        // Set before the actions go out, since handlers learn which segment was tapped from
        // selectedSegmentIndex().
        selected_ = index;
        sendActionsForControlEvents(ControlEvent::ValueChanged, event);
        selected_ = kNoSegment;
        return;
    }
    if (index == selected_) return;
    selected_ = index;
    sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

void SegmentedControl::cancelTrackingWithEvent(const Event*) {
    pressed_ = kNoSegment;
    setNeedsDisplay();
}

bool SegmentedControl::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    return !isAncestorSingleTap(recognizer);
}

// The selected title is cut out of its tinted segment: it shows the colour the control lies on
// (a white-tinted control on a coloured bar keeps its selected title readable).
gfx::Color SegmentedControl::colourBehind() const {
    // Takes the nearest ancestor whose background isn't fully transparent. A translucent one is
    // used at full opacity so the title stays solid, and white serves when none is found.
    for (auto view = superview(); view; view = view->superview()) {
        if (const auto colour = view->backgroundColor(); colour && colour->a > 0) {
            gfx::Color opaque = *colour;
            opaque.a = 1;
            return opaque;
        }
    }
    return gfx::Color::white(1);
}

void SegmentedControl::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Color tint = isEnabled() ? tintColor() : gfx::Color::white(0.56);
    // A 1-point stroke is centred on its path, so the half-point inset keeps the outline within
    // the bounds.
    const gfx::Rect outline = bounds().insetBy(0.5, 0.5);
    const auto rects = segmentRects();
    context.save();
    // Trims the square segment fills at the rounded corners. It must be undone before the outline
    // is stroked, or it would cut off the stroke's outer half.
    context.clipToRoundedRect(outline, kCornerRadius);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const long index = static_cast<long>(i);
        const bool selected = index == selected_;
        // Selected wins over pressed, so pressing the selected segment doesn't fade it.
        if (selected || index == pressed_) {
            context.setFillColor(selected ? tint : tint.withAlpha(0.1));
            context.fillRect(rects[i]);
        }
        const auto& segment = segments_[i];
        const gfx::Color ink = selected ? colourBehind() : segment.enabled ? tint : gfx::Color::white(0.56);
        if (!segment.image.isNull()) {
            const gfx::Size size = segment.image.size();
            const gfx::Rect where{rects[i].midX() - size.width / 2, rects[i].midY() - size.height / 2, size.width,
                                  size.height};
            context.drawImageTinted(segment.image, where, ink);
        } else {
            const double lineHeight = gfx::TextMeasurer::current()->measure(segment.title, font_).size.height;
            context.drawText(segment.title, font_, ink,
                             {rects[i].minX(), rects[i].midY() - lineHeight / 2, rects[i].width(), lineHeight},
                             gfx::TextAlignment::Center, gfx::LineBreakMode::TruncateTail, 1);
        }
        // The divider sits on the left edge of each segment but the first. It is drawn after the
        // fills on both its sides, so neither covers half of it.
        if (i > 0) {
            context.setStrokeColor(tint);
            context.setLineWidth(1);
            context.strokeLine({rects[i].minX(), rects[i].minY()}, {rects[i].minX(), rects[i].maxY()});
        }
    }
    context.restore();
    context.setStrokeColor(tint);
    context.setLineWidth(1);
    context.strokeRoundedRect(outline, kCornerRadius);
}

}  // namespace ui
