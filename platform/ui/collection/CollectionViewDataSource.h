#pragma once

#include "platform/ui/table/IndexPath.h"

#include <memory>
#include <string>

namespace ui {

class CollectionReusableView;
class CollectionView;
class CollectionViewCell;

// What a collection view asks for its content (held weakly). responds() answers true by
// default; the defaults do what the collection view does without the operation.
class CollectionViewDataSource {
public:
    enum class Op {
        NumberOfSectionsInCollectionView,
        CollectionViewNumberOfItemsInSection,
        CollectionViewCellForItemAtIndexPath,
        CollectionViewViewForSupplementaryElementOfKindAtIndexPath,
    };
    virtual ~CollectionViewDataSource() = default;
    virtual bool responds(Op) const { return true; }

    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long collectionViewNumberOfItemsInSection(CollectionView&, long section) = 0;
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
    virtual std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        CollectionView&, const std::string& /*kind*/, const IndexPath&) {
        return nullptr;
    }
};

}  // namespace ui
