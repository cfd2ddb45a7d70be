/*
 * Plain values that carry one element's identity, place and look from a layout to the collection
 * view. The factories set the identity and leave the frame empty for the layout to fill in.
 */
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/table/IndexPath.h"

#include <string>

namespace ui {

inline constexpr const char* kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

enum class CollectionElementCategory { Cell = 0, SupplementaryView = 1, DecorationView = 2 };

// Where and how one element of a collection view shows.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    CollectionElementCategory category = CollectionElementCategory::Cell;
    std::string representedElementKind;  // empty for cells
    gfx::Rect frame;
    double alpha = 1;
    bool hidden = false;
    long zIndex = 0;
    gfx::AffineTransform transform;

    gfx::Point center() const { return frame.center(); }
    gfx::Size size() const { return frame.size; }
    // Aggregate initialisation goes by field order: the braces fill indexPath to frame, and alpha
    // through transform keep their defaults. Reordering the fields would break both factories.
    static CollectionViewLayoutAttributes forCell(const IndexPath& p) { return {p, CollectionElementCategory::Cell, "", {}}; }
    static CollectionViewLayoutAttributes forSupplementaryView(const std::string& kind, const IndexPath& p) {
        return {p, CollectionElementCategory::SupplementaryView, kind, {}};
    }
};

}  // namespace ui
