#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/ui/animation/AnimationValue.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {
class DrawingContext;
}  // namespace gfx

namespace ui {

class Animation;
class View;

// Contents gravity: where the contents picture goes in the bounds (the platform's texts).
inline constexpr const char* kGravityResize = "resize";
inline constexpr const char* kGravityResizeAspect = "resizeAspect";
inline constexpr const char* kGravityResizeAspectFill = "resizeAspectFill";
inline constexpr const char* kGravityCenter = "center";
inline constexpr const char* kGravityTop = "top";
inline constexpr const char* kGravityBottom = "bottom";
inline constexpr const char* kGravityLeft = "left";
inline constexpr const char* kGravityRight = "right";
inline constexpr const char* kGravityTopLeft = "topLeft";
inline constexpr const char* kGravityTopRight = "topRight";
inline constexpr const char* kGravityBottomLeft = "bottomLeft";
inline constexpr const char* kGravityBottomRight = "bottomRight";

// The drawn state of a view: geometry (bounds, position, anchor point, transform), opacity,
// background, corner radius, border, shadow, a contents picture, an optional mask, and the
// keyed animations running on it. Every view owns one (View::layer()); the view's frame,
// centre, alpha, hidden flag, background colour and transform are stored here.
//
// Property changes ask for an action, as on the platform: on a view's layer they are animated
// only inside a view animation block and only for the view's animatable keys ("position",
// "bounds", "opacity", "transform", "backgroundColor"); a standalone layer (Layer::create())
// animates every animatable change implicitly for the transaction's duration (0.25 s) unless
// the transaction disables actions (ui::Transaction::setDisableActions).
class Layer : public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> create();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Geometry. frame is the bounding box of the bounds under the transform about the anchor
    // point, placed so that the anchor point sits at `position` in the superlayer.
    gfx::Rect bounds() const { return props_.bounds; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point position() const { return props_.position; }
    void setPosition(gfx::Point position);
    // Unit coordinates of the bounds; (0.5, 0.5) by default.
    gfx::Point anchorPoint() const { return props_.anchorPoint; }
    void setAnchorPoint(gfx::Point anchor);
    const gfx::AffineTransform& transform() const { return props_.transform; }
    void setTransform(const gfx::AffineTransform& transform);
    gfx::AffineTransform affineTransform() const { return props_.transform; }
    void setAffineTransform(const gfx::AffineTransform& transform) { setTransform(transform); }
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    // The transform from this layer's bounds coordinates to its superlayer's coordinates.
    gfx::AffineTransform transformToSuperlayer() const;

    double opacity() const { return props_.opacity; }
    void setOpacity(double opacity);
    bool isHidden() const { return props_.hidden; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return props_.masksToBounds; }
    void setMasksToBounds(bool masks);
    bool isOpaque() const { return props_.opaque; }
    void setOpaque(bool opaque) { props_.opaque = opaque; }
    // None means clear.
    const std::optional<gfx::Color>& backgroundColor() const { return props_.backgroundColor; }
    void setBackgroundColor(std::optional<gfx::Color> color);

    double cornerRadius() const { return props_.cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return props_.borderWidth; }
    void setBorderWidth(double width);
    // Opaque black by default.
    const gfx::Color& borderColor() const { return props_.borderColor; }
    void setBorderColor(const gfx::Color& color);

    // Shadow: black, opacity 0 (none), offset (0, -3), radius 3 by default, as on the platform.
    const gfx::Color& shadowColor() const { return props_.shadowColor; }
    void setShadowColor(const gfx::Color& color);
    double shadowOpacity() const { return props_.shadowOpacity; }
    void setShadowOpacity(double opacity);
    gfx::Size shadowOffset() const { return props_.shadowOffset; }
    void setShadowOffset(gfx::Size offset);
    double shadowRadius() const { return props_.shadowRadius; }
    void setShadowRadius(double radius);
    const std::optional<gfx::Path>& shadowPath() const { return props_.shadowPath; }
    void setShadowPath(std::optional<gfx::Path> path) { props_.shadowPath = std::move(path); }

    // Contents: a picture drawn in the bounds by the gravity; contentsScale is the picture's
    // pixels per point when the gravity does not scale it (center, top, ...).
    const gfx::Image& contents() const { return props_.contents; }
    void setContents(gfx::Image image);
    const std::string& contentsGravity() const { return props_.contentsGravity; }
    void setContentsGravity(std::string gravity);
    double contentsScale() const { return props_.contentsScale; }
    void setContentsScale(double scale) { props_.contentsScale = scale > 0 ? scale : 1; }

    // A mask: only where the mask layer (placed by its frame in this layer's bounds) draws
    // opaque pixels does this layer show.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask) { mask_ = std::move(mask); }

    const std::string& name() const { return props_.name; }
    void setName(std::string name) { props_.name = std::move(name); }

    // Keyed animations. Adding stores a copy (its begin time fixed to now when 0) and replaces
    // one under the same key, which stops unfinished. Keys are the platform's: empty means
    // an anonymous animation (never listed by animationKeys). A transition added without a
    // key goes under "transition".
    void addAnimation(const std::shared_ptr<Animation>& animation, const std::string& key = "");
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<Animation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }
    // True while a view animation made without AllowUserInteraction runs on this layer.
    bool blocksUserInteraction() const;

    // Values by key path ("position", "position.x", "bounds.size.width", "opacity",
    // "transform.rotation.z", "transform.scale", "backgroundColor", "cornerRadius", ...).
    // Unknown paths read as empty and are not set (false).
    AnimationValue valueForKeyPath(const std::string& keyPath) const;
    bool setValueForKeyPath(const std::string& keyPath, const AnimationValue& value);

    // A copy with the running animations applied at the clock's current time (the model
    // values where none runs). It has no view, no animations and never animates.
    std::shared_ptr<Layer> presentationLayer() const;
    bool isPresentation() const { return presentation_; }

    // The view that owns this layer; none for a standalone layer or while the view is torn down.
    std::shared_ptr<View> owningView() const;

    // Sublayers: standalone layers (never a view's own layer) kept in order and drawn after the
    // owning view's subviews (or after this layer's own content), each at its frame in this
    // layer's bounds. Adding takes a layer out of its former superlayer; adding this layer or
    // one of its ancestors, or a view's layer, is refused (false).
    bool addSublayer(std::shared_ptr<Layer> layer);
    void removeFromSuperlayer();
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }

    // A layer's own drawing (a text layer's text), in bounds coordinates, over its background
    // and contents picture; `bounds` is the bounds being drawn (presentation values included).
    virtual void drawInContext(gfx::DrawingContext& context, const gfx::Rect& bounds) const;

    void setNeedsDisplay();
    void setNeedsLayout();
    // Draws the owning view's tree (or this standalone layer) into `context` at its current
    // transform, with the bounds origin at the context's origin.
    void renderInContext(gfx::DrawingContext& context);

    // The layer's properties as one value (copied for presentation layers).
    struct Properties {
        gfx::Rect bounds;
        gfx::Point position;
        gfx::Point anchorPoint{0.5, 0.5};
        gfx::AffineTransform transform;
        double opacity = 1;
        bool hidden = false;
        bool masksToBounds = false;
        bool opaque = false;
        std::optional<gfx::Color> backgroundColor;
        double cornerRadius = 0;
        double borderWidth = 0;
        gfx::Color borderColor = gfx::Color::black();
        gfx::Color shadowColor = gfx::Color::black();
        double shadowOpacity = 0;
        gfx::Size shadowOffset{0, -3};
        double shadowRadius = 3;
        std::optional<gfx::Path> shadowPath;
        gfx::Image contents;
        std::string contentsGravity = kGravityResize;
        double contentsScale = 1;
        std::string name;
    };
    const Properties& properties() const { return props_; }

protected:
    Layer();

private:
    friend class View;
    struct Entry;

    // Runs the action for a changed property (view animation or implicit animation).
    void changed(const char* keyPath, const AnimationValue& from, const AnimationValue& to);
    void geometryChanged(const gfx::Rect& oldBounds);
    void scheduleEntry(Entry& entry);
    void stopEntry(std::size_t index, bool finished);
    void finishEntry(std::uint64_t serial);

    Properties props_;
    std::shared_ptr<Layer> mask_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
    View* owner_ = nullptr;  // cleared by the view's destructor; never owning
    bool presentation_ = false;
    std::vector<std::unique_ptr<Entry>> animations_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace ui
