#pragma once

// ui::View: the base of everything on screen.
//
// How subclasses hook in
// - Creation: views are held by std::shared_ptr. Build one with View::make<T>(frame) (or a
//   subclass's own static create() that calls it): it constructs T with its default
//   constructor, then calls the virtual initWithFrame(frame). Overrides call
//   View::initWithFrame(frame) first; weak_from_this()/sharedAs<T>() work from there on.
//   Keep the subclass constructor public, or protected with `friend class ui::View;`.
// - Drawing: override draw(context, rect). The renderer calls it after the layer's shadow,
//   background and contents picture, before the subviews and the border, with the context in this
//   view's bounds coordinates (rect = the bounds). setNeedsDisplay() marks the view; every render
//   redraws everything anyway.
// - Layout: override layoutSubviews() and call View::layoutSubviews() first (it applies the
//   constraints that place the subviews). It runs in the layout pass (layoutIfNeeded(), run
//   by the renderer and callable by tests) when setNeedsLayout() was called, the bounds size
//   changed, or a subview was added or removed.
// - Size: override sizeThatFits(size) (sizeToFit() uses it; the default answers the current
//   bounds size) and intrinsicContentSize() (the default has no intrinsic size: -1 x -1).
// - Touches: override touchesBegan/Moved/Ended/Cancelled (the defaults pass them up the
//   responder chain); override pointInside()/hitTest() to change where the view is hit;
//   override gestureRecognizerShouldBegin() to stop a recogniser of an ancestor from starting
//   over this view (controls do this for single taps, as on the platform).
// - Hierarchy: willMoveToSuperview, didMoveToSuperview, willMoveToWindow, didMoveToWindow,
//   didAddSubview, willRemoveSubview are called around every move.
// - Tint: tintColorDidChange() runs when the effective tint colour changes.
// - Descriptions: className() gives the platform-style class name ("UIView").
// Main thread only. Animation completions and gesture actions are kept until they run: capture
// views weakly in them (a strong capture keeps the view alive as long as its animation).

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Responder.h"
#include "platform/ui/core/ViewTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {
class DrawingContext;
}  // namespace gfx

namespace ui {

class GestureRecognizer;
class LayoutConstraint;
class Window;

// Options of a view animation (combined with |), the platform's bits.
using AnimationOptions = unsigned;
namespace AnimationOption {
inline constexpr AnimationOptions LayoutSubviews = 1u << 0;
inline constexpr AnimationOptions AllowUserInteraction = 1u << 1;
inline constexpr AnimationOptions BeginFromCurrentState = 1u << 2;
inline constexpr AnimationOptions Repeat = 1u << 3;
inline constexpr AnimationOptions Autoreverse = 1u << 4;
inline constexpr AnimationOptions OverrideInheritedDuration = 1u << 5;
inline constexpr AnimationOptions OverrideInheritedCurve = 1u << 6;
inline constexpr AnimationOptions CurveEaseInOut = 0u << 16;
inline constexpr AnimationOptions CurveEaseIn = 1u << 16;
inline constexpr AnimationOptions CurveEaseOut = 2u << 16;
inline constexpr AnimationOptions CurveLinear = 3u << 16;
}  // namespace AnimationOption

enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

class View : public Responder {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    // Did-stop callback of begin/commit animations: (animation name, finished, context).
    using DidStop = std::function<void(const std::string& animationID, bool finished, void* context)>;

    template <class T = View>
    static std::shared_ptr<T> make(const gfx::Rect& frame = {}) {
        std::shared_ptr<T> view(new T());
        view->initWithFrame(frame);
        return view;
    }
    static std::shared_ptr<View> create(const gfx::Rect& frame = {}) { return make<View>(frame); }

    ~View() override;

    // ---- Geometry ----
    // The frame in the superview's coordinates: the bounding box of the bounds under the
    // transform (set with a non-identity transform: only the position moves, the size stays).
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    // The bounds: its origin is the coordinate at the top-left corner (a scroll offset).
    gfx::Rect bounds() const;
    void setBounds(const gfx::Rect& bounds);
    // The position of the layer's anchor point (the frame's centre by default).
    gfx::Point center() const;
    void setCenter(gfx::Point center);
    // Scale / rotation about the anchor point.
    gfx::AffineTransform transform() const;
    void setTransform(const gfx::AffineTransform& transform);

    // Point and rectangle conversion between views, through their transforms. nullptr means
    // the window's coordinates (the screen's when the view is in no window).
    gfx::Point convertPointToView(gfx::Point point, ViewRef view) const;
    gfx::Point convertPointFromView(gfx::Point point, ViewRef view) const;
    gfx::Rect convertRectToView(const gfx::Rect& rect, ViewRef view) const;
    gfx::Rect convertRectFromView(const gfx::Rect& rect, ViewRef view) const;
    // The transform from this view's bounds coordinates to the root of its tree.
    gfx::AffineTransform transformToRoot() const;

    // ---- Appearance ----
    double alpha() const;
    void setAlpha(double alpha);
    bool isHidden() const;
    void setHidden(bool hidden);
    bool isOpaque() const;
    void setOpaque(bool opaque);
    // None (the default) is clear.
    std::optional<gfx::Color> backgroundColor() const;
    void setBackgroundColor(std::optional<gfx::Color> color);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    // The tint: the own colour, else the superview's, else the system blue (0, 122, 255).
    gfx::Color tintColor() const;
    std::optional<gfx::Color> ownTintColor() const { return tintColor_; }
    void setTintColor(std::optional<gfx::Color> color);
    virtual void tintColorDidChange() {}

    // ---- Tags and identity ----
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // This view when its tag matches, else the first match depth-first among the subviews
    // (back to front), else none.
    std::shared_ptr<View> viewWithTag(long tag);
    // The platform-style class name ("UIView"); subclasses override.
    virtual std::string className() const { return "UIView"; }
    // "<UIView: 0x...; frame = (x y; w h); tag = n; ...>".
    virtual std::string description() const;
    // The description of this view and its subtree, one line per view, indented.
    std::string recursiveDescription() const;

    // ---- Hierarchy ----
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    void addSubview(const std::shared_ptr<View>& view);
    // Index clamped to 0..count.
    void insertSubview(const std::shared_ptr<View>& view, long index);
    void insertSubviewBelowSubview(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewAboveSubview(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void exchangeSubviewAtIndex(long index1, long index2);
    void removeFromSuperview();
    // True for this view itself and its descendants.
    bool isDescendantOfView(ViewRef view) const;

    virtual void willMoveToSuperview(const std::shared_ptr<View>& /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<Window>& /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>& /*subview*/) {}
    virtual void willRemoveSubview(const std::shared_ptr<View>& /*subview*/) {}

    // ---- Layout ----
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesAutoresizing_ = on; }

    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view (when marked) and then every marked view below it, parents first.
    void layoutIfNeeded();
    virtual void layoutSubviews();
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    // Resizes to sizeThatFits(current size), keeping the frame's origin.
    void sizeToFit();
    static constexpr double kNoIntrinsicMetric = -1;
    virtual gfx::Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }

    // Constraints whose first item is this view (applied, in the order added, by the
    // superview's layoutSubviews; see LayoutConstraint.h).
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

    // ---- Drawing ----
    virtual void draw(gfx::DrawingContext& /*context*/, const gfx::Rect& /*rect*/) {}
    void setNeedsDisplay() { needsDisplay_ = true; }
    void setNeedsDisplayInRect(const gfx::Rect&) { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // A new view showing a picture of this view as it looks now.
    std::shared_ptr<View> snapshotViewAfterScreenUpdates(bool afterUpdates);

    // ---- Touches ----
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool on) { multipleTouchEnabled_ = on; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }

    // The deepest view under `point` (in this view's bounds coordinates) that takes touches:
    // none when this view is hidden, has alpha < 0.01, has interaction off or is being animated
    // without AllowUserInteraction, or when pointInside() says no; else the subviews are asked
    // front to back, and this view answers when none does.
    virtual std::shared_ptr<View> hitTest(gfx::Point point, const Event* event);
    virtual bool pointInside(gfx::Point point, const Event* event) const;

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Asked before a recogniser that receives touches hit in this view leaves the possible
    // state; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& /*recognizer*/) { return true; }

    // The responder chain: the managing controller when one is set, else the superview.
    std::shared_ptr<Responder> nextResponder() const override;
    // Set by a controller that manages this view (held weakly).
    void setOwningController(std::weak_ptr<Responder> controller) { controller_ = std::move(controller); }
    std::shared_ptr<Responder> owningController() const { return controller_.lock(); }

    bool becomeFirstResponder() override;
    // Makes the first responder inside this view's tree resign (always when `force`).
    bool endEditing(bool force);

    // ---- Animations (see platform/ui/README.md, "View animations") ----
    static void animate(double duration, double delay, AnimationOptions options, const Animations& animations,
                        Completion completion = nullptr);
    static void animate(double duration, const Animations& animations, Completion completion = nullptr);
    // The platform's names for the same calls.
    static void animateWithDuration(double duration, double delay, AnimationOptions options,
                                    const Animations& animations, Completion completion = nullptr) {
        animate(duration, delay, options, animations, std::move(completion));
    }
    static void animateWithDuration(double duration, const Animations& animations, Completion completion = nullptr) {
        animate(duration, animations, std::move(completion));
    }
    // Begin/commit animations: the changes between the two calls animate with the settings
    // made in between; the did-stop callback runs when they all end.
    static void beginAnimations(const std::string& animationID, void* context = nullptr);
    static void commitAnimations();
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool on);
    static void setAnimationRepeatCount(double count);
    static void setAnimationRepeatAutoreverses(bool on);
    // The delegate is held weakly; the did-stop callback runs only while it lives (or always
    // when no delegate is given).
    static void setAnimationDelegate(std::weak_ptr<void> delegate);
    static void setAnimationDidStopSelector(DidStop didStop);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void performWithoutAnimation(const Animations& actions);

protected:
    View();
    // The init hook run by make(); sets the frame.
    virtual void initWithFrame(const gfx::Rect& frame);

private:
    friend class Layer;
    friend class LayoutConstraint;
    friend class Window;

    void insertAt(const std::shared_ptr<View>& view, std::size_t index);
    void detachFromSuperview();
    void moveToWindow(const std::shared_ptr<Window>& oldWindow, const std::shared_ptr<Window>& newWindow);
    void notifyTintChange();
    void boundsDidChange(const gfx::Rect& oldBounds);
    void autoresize(const gfx::Size& oldSize, const gfx::Size& newSize);
    void applyConstraintsOfSubviews();
    std::shared_ptr<View> findTag(long tag);

    std::shared_ptr<Layer> layer_;
    std::weak_ptr<View> superview_;
    std::weak_ptr<Window> window_;
    std::weak_ptr<Responder> controller_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<std::weak_ptr<LayoutConstraint>> placingConstraints_;
    std::optional<gfx::Color> tintColor_;
    long tag_ = 0;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    AutoresizingMask autoresizingMask_ = Autoresizing::None;
    bool autoresizesSubviews_ = true;
    bool translatesAutoresizing_ = true;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool inLayout_ = false;
};

}  // namespace ui
