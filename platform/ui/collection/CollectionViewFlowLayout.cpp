/*
 * Computes frames for items, headers and footers by filling lines across the view and stacking
 * them along the scrolling axis. prepareLayout() must run first: it walks the sections with one
 * running position and stores their attributes in sections_, which the query methods then only
 * read. Sizes and spacings come from the collection view's delegate when it implements the flow
 * questions, otherwise from the layout's properties. Each property setter invalidates the layout,
 * since stored frames would no longer match.
 */
#include "platform/ui/collection/CollectionViewFlowLayout.h"

#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewDelegate.h"

#include <algorithm>

namespace ui {

using Flow = CollectionViewDelegateFlowLayout::FlowOp;

// This and the five defaults below return the layout's own property, so a delegate that leaves a
// question alone gives the same result as one that doesn't respond to it.
gfx::Size CollectionViewDelegateFlowLayout::collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& l,
                                                                                       const IndexPath&) {
    return l.itemSize();
}
gfx::EdgeInsets CollectionViewDelegateFlowLayout::collectionViewLayoutInsetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& l,
                                                                                             long) {
    return l.sectionInset();
}
double CollectionViewDelegateFlowLayout::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(CollectionView&,
                                                                                                 CollectionViewFlowLayout& l, long) {
    return l.minimumLineSpacing();
}
double CollectionViewDelegateFlowLayout::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(CollectionView&,
                                                                                                      CollectionViewFlowLayout& l, long) {
    return l.minimumInteritemSpacing();
}
gfx::Size CollectionViewDelegateFlowLayout::collectionViewLayoutReferenceSizeForHeaderInSection(CollectionView&,
                                                                                                CollectionViewFlowLayout& l, long) {
    return l.headerReferenceSize();
}
gfx::Size CollectionViewDelegateFlowLayout::collectionViewLayoutReferenceSizeForFooterInSection(CollectionView&,
                                                                                                CollectionViewFlowLayout& l, long) {
    return l.footerReferenceSize();
}

// Like the setters below, stores the value before invalidating, so that a pass started by the
// invalidation reads the new one. There is no equality check: setting the same value again
// invalidates too.
void CollectionViewFlowLayout::setItemSize(gfx::Size size) {
    itemSize_ = size;
    invalidateLayout();
}
void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
    lineSpacing_ = spacing;
    invalidateLayout();
}
void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
    interitemSpacing_ = spacing;
    invalidateLayout();
}
void CollectionViewFlowLayout::setSectionInset(const gfx::EdgeInsets& inset) {
    sectionInset_ = inset;
    invalidateLayout();
}
void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction) {
    direction_ = direction;
    invalidateLayout();
}
void CollectionViewFlowLayout::setHeaderReferenceSize(gfx::Size size) {
    headerSize_ = size;
    invalidateLayout();
}
void CollectionViewFlowLayout::setFooterReferenceSize(gfx::Size size) {
    footerSize_ = size;
    invalidateLayout();
}

// Only the length across the scrolling axis decides how items break into lines. With vertical
// scrolling, moving from y 0 to 500 at an unchanged width answers false, while a width change from
// 320 to 480 answers true.
bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) const {
    return direction_ == CollectionViewScrollDirection::Vertical ? newBounds.width() != preparedFor_.width
                                                                 : newBounds.height() != preparedFor_.height;
}

// Rebuilds everything from scratch. Old results are cleared before the view is checked, so a
// layout without a view answers with no elements instead of stale frames.
void CollectionViewFlowLayout::prepareLayout() {
    sections_.clear();
    contentSize_ = {};
    auto view = collectionView();
    if (!view) return;
    // Remembered for shouldInvalidateLayoutForBoundsChange(), which compares later bounds with it.
    preparedFor_ = view->bounds().size;
    const bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
    const double extent = vertical ? preparedFor_.width : preparedFor_.height;
    double position = 0;
    // The position is passed by reference and carries on from section to section. Sections must be
    // laid out in order from 0, because the lookups use the section number as an index into
    // sections_.
    for (long s = 0; s < view->numberOfSections(); ++s) layoutSection(*view, s, position, extent);
    contentSize_ = vertical ? gfx::Size{extent, position} : gfx::Size{position, extent};
}

// Works in (along, across) coordinates: along is the scrolling axis.
void CollectionViewFlowLayout::layoutSection(CollectionView& view, long section, double& position, double extent) {
    const bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
    // Null when there is no delegate or it isn't a flow delegate; the properties are used then.
    // Holding the shared pointer keeps the delegate alive while this section is laid out.
    auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(view.collectionDelegate());
    auto asks = [&](Flow op) { return flow && flow->responds(op); };
    const gfx::EdgeInsets inset = asks(Flow::CollectionViewLayoutInsetForSectionAtIndex)
                                      ? flow->collectionViewLayoutInsetForSectionAtIndex(view, *this, section)
                                      : sectionInset_;
    const double lineSpacing = asks(Flow::CollectionViewLayoutMinimumLineSpacingForSectionAtIndex)
                                   ? flow->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(view, *this, section)
                                   : lineSpacing_;
    const double itemSpacing = asks(Flow::CollectionViewLayoutMinimumInteritemSpacingForSectionAtIndex)
                                   ? flow->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(view, *this, section)
                                   : interitemSpacing_;
    const gfx::Size headerSize = asks(Flow::CollectionViewLayoutReferenceSizeForHeaderInSection)
                                     ? flow->collectionViewLayoutReferenceSizeForHeaderInSection(view, *this, section)
                                     : headerSize_;
    const gfx::Size footerSize = asks(Flow::CollectionViewLayoutReferenceSizeForFooterInSection)
                                     ? flow->collectionViewLayoutReferenceSizeForFooterInSection(view, *this, section)
                                     : footerSize_;
    // Rectangle from (along, across, alongLength, acrossLength).
    auto rect = [vertical](double along, double across, double alongLength, double acrossLength) {
        // For example (50, 10, 60, 90) gives x 10, y 50, width 90, height 60 when vertical, and x
        // 50, y 10, width 60, height 90 when horizontal.
        return vertical ? gfx::Rect{across, along, acrossLength, alongLength} : gfx::Rect{along, across, alongLength, acrossLength};
    };
    const double insetBefore = vertical ? inset.top : inset.left;
    const double insetAfter = vertical ? inset.bottom : inset.right;
    const double crossStart = vertical ? inset.left : inset.top;
    // Room for items in one line: a width of 320 with insets of 10 on both sides leaves 300.
    const double crossRoom = extent - crossStart - (vertical ? inset.right : inset.bottom);

    Section out;
    const double headerLength = vertical ? headerSize.height : headerSize.width;
    // A header spans the full extent, ignoring the section inset and its own cross length. Without
    // a positive length no attributes are made and the position doesn't move.
    if (headerLength > 0) {
        auto a = CollectionViewLayoutAttributes::forSupplementaryView(kCollectionElementKindSectionHeader, {section, 0});
        a.frame = rect(position, 0, headerLength, extent);
        out.header = a;
        position += headerLength;
    }
    // Added even when the section has no items, so an empty section still takes up both of its
    // insets.
    position += insetBefore;
    const long count = view.numberOfItemsInSection(section);
    // Sizes are collected first because the line breaking below reads them several times; this way
    // the delegate is asked once per item in a pass.
    std::vector<gfx::Size> sizes(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i)
        sizes[static_cast<std::size_t>(i)] = asks(Flow::CollectionViewLayoutSizeForItemAtIndexPath)
                                                 ? flow->collectionViewLayoutSizeForItemAtIndexPath(view, *this, {section, i})
                                                 : itemSize_;
    auto alongOf = [vertical](gfx::Size s) { return vertical ? s.height : s.width; };
    auto acrossOf = [vertical](gfx::Size s) { return vertical ? s.width : s.height; };
    long first = 0;
    bool firstLine = true;
    // The line before, whose columns an unfinished last line keeps.
    long previousCount = 0;
    double previousGap = 0;
    // Each round places one line. Its first item is taken without a fit test, so an item wider
    // than the room gets a line to itself and the loop still advances.
    while (first < count) {
        long last = first;
        double used = acrossOf(sizes[static_cast<std::size_t>(first)]);
        // With room 300, spacing 10 and items 90 wide, the used length goes 90, 190, 290; a fourth
        // item would need 390, so the line holds three. The 1e-9 keeps rounding errors from
        // pushing out an item that fits exactly.
        while (last + 1 < count && used + itemSpacing + acrossOf(sizes[static_cast<std::size_t>(last + 1)]) <= crossRoom + 1e-9) {
            ++last;
            used += itemSpacing + acrossOf(sizes[static_cast<std::size_t>(last)]);
        }
        // Spacing goes between lines only: three lines get two spacings, and none touches the
        // insets.
        if (!firstLine) position += lineSpacing;
        firstLine = false;
        double thickness = 0;
        double itemsLength = 0;
        for (long i = first; i <= last; ++i) {
            thickness = std::max(thickness, alongOf(sizes[static_cast<std::size_t>(i)]));
            itemsLength += acrossOf(sizes[static_cast<std::size_t>(i)]);
        }
        const long n = last - first + 1;
        // Leftover room is shared out between the items, so the requested spacing is a minimum.
        // Three items of 90 in 300 get gaps of (300 - 270) / 2 = 15, and start at 10, 115 and 220
        // when the inset is 10.
        double gap = n > 1 ? (crossRoom - itemsLength) / static_cast<double>(n - 1) : 0;
        // A line with one item centres it. An item wider than the room gets a negative offset and
        // overhangs equally on both sides.
        double across = n > 1 ? crossStart : crossStart + (crossRoom - itemsLength) / 2;
        // The unfinished last line of a grid stays in the columns of the line before it.
        if (last + 1 == count && previousCount > 1 && n < previousCount) {
            // With seven such items the lines hold 3, 3 and 1. The last item starts at 10, under
            // the first column, where centring would have put it at 115.
            gap = previousGap;
            across = crossStart;
        }
        // Recorded after the test above, which has to compare this line with the one before it and
        // not with itself.
        previousCount = n;
        previousGap = gap;
        for (long i = first; i <= last; ++i) {
            const gfx::Size s = sizes[static_cast<std::size_t>(i)];
            auto a = CollectionViewLayoutAttributes::forCell({section, i});
            a.frame = rect(position + (thickness - alongOf(s)) / 2, across, alongOf(s), acrossOf(s));
            out.items.push_back(a);
            across += acrossOf(s) + gap;
        }
        position += thickness;
        first = last + 1;
    }
    position += insetAfter;
    const double footerLength = vertical ? footerSize.height : footerSize.width;
    if (footerLength > 0) {
        auto a = CollectionViewLayoutAttributes::forSupplementaryView(kCollectionElementKindSectionFooter, {section, 0});
        a.frame = rect(position, 0, footerLength, extent);
        out.footer = a;
        position += footerLength;
    }
    // Pushed exactly once per call, even for an empty section, which keeps indexes in sections_
    // equal to section numbers.
    sections_.push_back(std::move(out));
}

// Checks each stored element, so the cost grows with the total item count, not with the size of
// the rectangle. Results are copies, section by section: header, items, footer.
std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const gfx::Rect& rect) const {
    std::vector<CollectionViewLayoutAttributes> found;
    for (const auto& s : sections_) {
        if (s.header && s.header->frame.intersects(rect)) found.push_back(*s.header);
        for (const auto& a : s.items)
            if (a.frame.intersects(rect)) found.push_back(a);
        if (s.footer && s.footer->frame.intersects(rect)) found.push_back(*s.footer);
    }
    return found;
}

// The path's row is the item number. A path out of range gives nullopt, as does a call before the
// first prepareLayout(), when no sections are stored.
std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& p) const {
    if (p.section < 0 || p.section >= static_cast<long>(sections_.size())) return std::nullopt;
    const auto& items = sections_[static_cast<std::size_t>(p.section)].items;
    if (p.row < 0 || p.row >= static_cast<long>(items.size())) return std::nullopt;
    return items[static_cast<std::size_t>(p.row)];
}

// Only the section of the path is used; the row is ignored. The answer is also empty for a header
// or footer without positive length, and for an unknown kind.
std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, const IndexPath& p) const {
    if (p.section < 0 || p.section >= static_cast<long>(sections_.size())) return std::nullopt;
    const auto& s = sections_[static_cast<std::size_t>(p.section)];
    if (kind == kCollectionElementKindSectionHeader) return s.header;
    if (kind == kCollectionElementKindSectionFooter) return s.footer;
    return std::nullopt;
}

}  // namespace ui
