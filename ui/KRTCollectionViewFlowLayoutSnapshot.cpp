#include "ui/KRTCollectionViewFlowLayoutSnapshot.h"

#include "platform/ui/collection/CollectionViewCell.h"

std::shared_ptr<ui::View> snapshotView(ui::CollectionViewCell& cell) {
    // Every view of the platform answers the snapshot call, so the picture is always the
    // platform's own (drawn at the screen's scale).
    return cell.snapshotViewAfterScreenUpdates(true);
}
