/*
 * Declares the two delegate interfaces of a collection view: one for highlighting, selection and
 * the end of display, and one that adds the flow layout's sizing questions. A caller can ask
 * responds() whether an operation is provided before calling it, and the flow layout does so for
 * each question. The defaults permit or do nothing, while the sizing defaults hand back the
 * layout's own properties, so a subclass overrides only what it needs.
 */
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "platform/ui/table/IndexPath.h"

#include <string>

namespace ui {

class CollectionReusableView;
class CollectionView;
class CollectionViewCell;
class CollectionViewFlowLayout;

// The collection view's delegate (held weakly; also its scroll view delegate). responds()
// answers true by default.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    enum class Op {
        CollectionViewShouldHighlightItemAtIndexPath,
        CollectionViewDidHighlightItemAtIndexPath,
        CollectionViewDidUnhighlightItemAtIndexPath,
        CollectionViewShouldSelectItemAtIndexPath,
        CollectionViewShouldDeselectItemAtIndexPath,
        CollectionViewDidSelectItemAtIndexPath,
        CollectionViewDidDeselectItemAtIndexPath,
        CollectionViewDidEndDisplayingCellForItemAtIndexPath,
        CollectionViewDidEndDisplayingSupplementaryViewForElementOfKindAtIndexPath,
    };
    using ScrollViewDelegate::responds;
    // Declaring this overload would hide the inherited ones; the using line above keeps them
    // callable. Scoped enums let the argument's type choose the overload.
    virtual bool responds(Op) const { return true; }

    // The "should" questions default to true, so a delegate that doesn't override them vetoes
    // nothing.
    virtual bool collectionViewShouldHighlightItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void collectionViewDidHighlightItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void collectionViewDidUnhighlightItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual bool collectionViewShouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual bool collectionViewShouldDeselectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void collectionViewDidEndDisplayingCellForItemAtIndexPath(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    // The kind is needed beside the path, since a section's header and footer share the path
    // {section, 0}.
    virtual void collectionViewDidEndDisplayingSupplementaryViewForElementOfKindAtIndexPath(
        CollectionView&, CollectionReusableView&, const std::string& /*kind*/, const IndexPath&) {}
};

// The flow layout's questions, asked of the collection view's delegate when it is one of
// these. Each default answers the layout's own property.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // Named differently from Op so that the inherited enum stays reachable by its short name in
    // this class.
    enum class FlowOp {
        CollectionViewLayoutSizeForItemAtIndexPath,
        CollectionViewLayoutInsetForSectionAtIndex,
        CollectionViewLayoutMinimumLineSpacingForSectionAtIndex,
        CollectionViewLayoutMinimumInteritemSpacingForSectionAtIndex,
        CollectionViewLayoutReferenceSizeForHeaderInSection,
        CollectionViewLayoutReferenceSizeForFooterInSection,
    };
    using CollectionViewDelegate::responds;
    virtual bool responds(FlowOp) const { return true; }

    // Defined in CollectionViewFlowLayout.cpp, where the layout class is complete. The layout asks
    // this for each item whenever it prepares, on screen or not, so keep overrides cheap.
    virtual gfx::Size collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout&, const IndexPath&);
    virtual gfx::EdgeInsets collectionViewLayoutInsetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&, long section);
    virtual double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&, long section);
    virtual double collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout&,
                                                                               long section);
    // Only the length along the scrolling axis counts: the height when scrolling vertically, the
    // width otherwise. A length of zero or less means no header, and the same holds for the footer
    // below.
    virtual gfx::Size collectionViewLayoutReferenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout&, long section);
    virtual gfx::Size collectionViewLayoutReferenceSizeForFooterInSection(CollectionView&, CollectionViewFlowLayout&, long section);
};

}  // namespace ui
