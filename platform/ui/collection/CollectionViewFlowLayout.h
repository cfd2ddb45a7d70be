#pragma once

#include "platform/ui/collection/CollectionViewLayout.h"

#include <vector>

namespace ui {

enum class CollectionViewScrollDirection { Vertical = 0, Horizontal = 1 };

// Items in lines (vertical scrolling: rows filled left to right; horizontal: columns filled
// top to bottom). Per section: the header (full width, its reference height; for horizontal
// scrolling full height and its reference width), the section inset, the lines, the inset,
// the footer. A line takes as many items as fit with at least the interitem spacing; the
// room left is spread between its items (a line of one item centres it); items are centred
// across the line, whose thickness is its largest item's; lines are minimumLineSpacing apart.
// Sizes, insets and spacings come from the collection view's delegate when it is a
// CollectionViewDelegateFlowLayout that answers them, else from the properties here.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    static std::shared_ptr<CollectionViewFlowLayout> create() { return std::make_shared<CollectionViewFlowLayout>(); }
    CollectionViewFlowLayout() = default;

    gfx::Size itemSize() const { return itemSize_; }
    void setItemSize(gfx::Size size);
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double spacing);
    gfx::EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const gfx::EdgeInsets& inset);
    CollectionViewScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(CollectionViewScrollDirection direction);
    gfx::Size headerReferenceSize() const { return headerSize_; }
    void setHeaderReferenceSize(gfx::Size size);
    gfx::Size footerReferenceSize() const { return footerSize_; }
    void setFooterReferenceSize(gfx::Size size);

    void prepareLayout() override;
    gfx::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& p) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, const IndexPath& p) const override;
    bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) const override;

private:
    struct Section {
        std::vector<CollectionViewLayoutAttributes> items;
        std::optional<CollectionViewLayoutAttributes> header;
        std::optional<CollectionViewLayoutAttributes> footer;
    };
    void layoutSection(CollectionView& view, long section, double& position, double extent);

    gfx::Size itemSize_{50, 50};
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    gfx::EdgeInsets sectionInset_;
    CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::Vertical;
    gfx::Size headerSize_;
    gfx::Size footerSize_;
    std::vector<Section> sections_;
    gfx::Size contentSize_;
    gfx::Size preparedFor_;
};

}  // namespace ui
