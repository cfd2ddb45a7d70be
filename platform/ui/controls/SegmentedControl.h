#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Control.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

// A row of segments, each a title or a picture. Lifting a finger on an enabled segment other
// than the selected one selects it and sends ValueChanged; a momentary control sends
// ValueChanged for every such tap (the tapped segment reads as selected during the actions,
// then none is). Setting the selection in code sends nothing. Segments share the width
// equally unless given their own width.
class SegmentedControl : public Control {
public:
    static constexpr long kNoSegment = -1;
    static constexpr double kHeight = 29;
    static constexpr double kFontSize = 13;

    static std::shared_ptr<SegmentedControl> create(const std::vector<std::string>& items = {});
    static std::shared_ptr<SegmentedControl> create(const gfx::Rect& frame) { return make<SegmentedControl>(frame); }

    std::string className() const override { return "UISegmentedControl"; }

    long numberOfSegments() const { return static_cast<long>(segments_.size()); }
    // Indexes are clamped to 0..count for insertion; out-of-range indexes change nothing.
    void insertSegmentWithTitle(const std::string& title, long index, bool animated = false);
    void insertSegmentWithImage(const gfx::Image& image, long index, bool animated = false);
    void removeSegmentAtIndex(long index, bool animated = false);
    void removeAllSegments();

    void setTitle(const std::string& title, long index);
    std::optional<std::string> titleForSegmentAtIndex(long index) const;
    void setImage(const gfx::Image& image, long index);
    gfx::Image imageForSegmentAtIndex(long index) const;
    // 0 means an equal share of the width left.
    void setWidth(double width, long index);
    double widthForSegmentAtIndex(long index) const;
    using Control::setEnabled;
    void setEnabled(bool enabled, long index);
    bool isEnabledForSegmentAtIndex(long index) const;

    long selectedSegmentIndex() const { return selected_; }
    // kNoSegment or an index; anything else selects nothing.
    void setSelectedSegmentIndex(long index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }

    // The segments' rectangles in the bounds.
    std::vector<gfx::Rect> segmentRects() const;
    // The segment under `point` (bounds coordinates), or kNoSegment.
    long segmentAtPoint(gfx::Point point) const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    gfx::Size intrinsicContentSize() const override { return sizeThatFits({}); }
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;
    void tintColorDidChange() override { setNeedsDisplay(); }

    bool beginTrackingWithTouch(Touch& touch, const Event* event) override;
    bool continueTrackingWithTouch(Touch& touch, const Event* event) override;
    void endTrackingWithTouch(Touch* touch, const Event* event) override;
    void cancelTrackingWithEvent(const Event* event) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    friend class View;
    SegmentedControl() = default;

private:
    gfx::Color colourBehind() const;
    struct Segment {
        std::string title;
        gfx::Image image;
        bool enabled = true;
        double width = 0;
    };
    bool valid(long index) const { return index >= 0 && index < numberOfSegments(); }
    void insert(Segment segment, long index);
    double naturalWidth(const Segment& segment) const;

    std::vector<Segment> segments_;
    long selected_ = kNoSegment;
    long pressed_ = kNoSegment;
    bool momentary_ = false;
    gfx::Font font_ = gfx::Font::systemFont(kFontSize);
};

}  // namespace ui
