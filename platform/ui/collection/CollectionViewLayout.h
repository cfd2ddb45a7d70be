#pragma once

#include "platform/ui/collection/CollectionViewLayoutAttributes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class CollectionView;

// The base of collection view layouts. The collection view calls prepareLayout() before it
// asks anything after the layout was invalidated (invalidateLayout(), a reload, an update,
// or a bounds change the layout asks to be invalidated for), then collectionViewContentSize()
// and layoutAttributesForElementsInRect() for what is in view. Subclasses override these;
// collectionViewDidChange() runs whenever the layout is given to a collection view or taken
// away from it (the old and new one, either may be none).
class CollectionViewLayout : public std::enable_shared_from_this<CollectionViewLayout> {
public:
    virtual ~CollectionViewLayout() = default;

    std::shared_ptr<CollectionView> collectionView() const { return collectionView_.lock(); }

    virtual void prepareLayout() {}
    virtual gfx::Size collectionViewContentSize() const { return {}; }
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect&) const {
        return {};
    }
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath&) const {
        return std::nullopt;
    }
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& /*kind*/, const IndexPath&) const {
        return std::nullopt;
    }
    virtual bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& /*newBounds*/) const { return false; }
    virtual void collectionViewDidChange(const std::shared_ptr<CollectionView>& /*oldView*/,
                                         const std::shared_ptr<CollectionView>& /*newView*/) {}

    void invalidateLayout();
    bool isPrepared() const { return prepared_; }

    // Used by the collection view.
    void attach(const std::shared_ptr<CollectionView>& view);
    void detach();
    void prepareIfNeeded();

protected:
    CollectionViewLayout() = default;

private:
    std::weak_ptr<CollectionView> collectionView_;
    bool prepared_ = false;
};

}  // namespace ui
