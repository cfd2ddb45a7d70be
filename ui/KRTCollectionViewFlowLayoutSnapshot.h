#pragma once

// Snapshots of collection-view cells for the floating copy of a lifted item.
#include <memory>

namespace ui {
class CollectionViewCell;
class View;
}  // namespace ui

// A view that looks like `cell` at this moment (the snapshot taken after screen updates).
std::shared_ptr<ui::View> snapshotView(ui::CollectionViewCell& cell);
