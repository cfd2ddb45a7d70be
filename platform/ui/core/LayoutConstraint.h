#pragma once

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {

class View;

enum class LayoutAttribute {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,   // same as Left (left-to-right text only)
    Trailing = 6,  // same as Right
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
};

enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

// A small constraint set, not a solver: "first.attribute = second.attribute * multiplier +
// constant", or "first.width/height = constant" without a second item.
//
// Active constraints are applied one by one, in the order they were activated, by the first
// item's superview's layoutSubviews (View::layoutSubviews): each sets one edge, size or
// centre of the first item's frame, keeping what earlier constraints of the same pass fixed
// on that axis (an edge after the opposite edge stretches; a size after an edge keeps that
// edge; otherwise the view moves). Second items are read in the first item's superview's
// coordinates. Unsupported combinations (a third constraint on an axis, relations other than
// equal, items without a common ancestor) are skipped with a log line.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    static std::shared_ptr<LayoutConstraint> constraintWithItem(const std::shared_ptr<View>& view1,
                                                                LayoutAttribute attr1, LayoutRelation relation,
                                                                const std::shared_ptr<View>& view2,
                                                                LayoutAttribute attr2, double multiplier,
                                                                double constant);
    // The visual-format subset: "H:" or "V:" (H by default), "|" for the superview, "-" for the
    // standard spacing (8), "-n-" or "-(n)-" or "-name-" for a spacing (a number or a metric),
    // "[view]" and "[view(n)]" / "[view(==n)]" / "[view(name)]" for a fixed size, "[a]-n-[b]"
    // between views. Unknown names or syntax give no constraints and a log line. The
    // constraints are returned inactive.
    static std::vector<std::shared_ptr<LayoutConstraint>> constraintsWithVisualFormat(
        const std::string& format, unsigned options, const std::map<std::string, double>& metrics,
        const std::map<std::string, std::shared_ptr<View>>& views);
    // Four active constraints pinning `view`'s edges to its superview's edges with insets
    // (top, left, bottom, right), in that order.
    static std::vector<std::shared_ptr<LayoutConstraint>> pinEdgesToSuperview(const std::shared_ptr<View>& view,
                                                                              const gfx::EdgeInsets& insets = {});
    static void activateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    std::shared_ptr<View> firstItem() const { return first_.lock(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    std::shared_ptr<View> secondItem() const { return second_.lock(); }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    // Changing the constant marks the first item's superview for layout.
    void setConstant(double constant);
    double priority() const { return priority_; }
    void setPriority(double priority) { priority_ = priority; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    // Activating installs the constraint on the items' nearest common ancestor (the first item
    // itself without a second item), which holds it; deactivating removes it from there.
    bool isActive() const { return active_; }
    void setActive(bool active);

    // Applies this constraint to the first item's frame in the current pass (used by
    // View::layoutSubviews). `fixed` holds the attributes already set this pass per axis.
    struct AxisState {
        unsigned horizontal = 0;
        unsigned vertical = 0;
    };
    void apply(std::map<const View*, AxisState>& fixed) const;
    // Whether this constraint reads a sibling that other constraints of the pass still place
    // (`constrained`) and whose axis is not settled yet; such constraints are applied later.
    bool waitsForSibling(const std::map<const View*, AxisState>& fixed, const std::set<const View*>& constrained) const;
    std::uint64_t serial() const { return serial_; }

private:
    friend class View;
    LayoutConstraint() = default;
    void markLayout() const;
    static std::uint64_t nextSerial();

    std::weak_ptr<View> first_;
    std::weak_ptr<View> second_;
    std::weak_ptr<View> holder_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::NotAnAttribute;
    LayoutAttribute secondAttribute_ = LayoutAttribute::NotAnAttribute;
    LayoutRelation relation_ = LayoutRelation::Equal;
    double multiplier_ = 1;
    double constant_ = 0;
    double priority_ = 1000;
    std::string identifier_;
    bool active_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace ui
