#pragma once

#include "platform/ui/core/View.h"

#include <memory>

// Removes every subview of `view` (views that screens added included).
inline void removeAllSubviews(ui::View& view) {
    const auto children = view.subviews();  // a copy: removing changes the list
    for (const auto& child : children) child->removeFromSuperview();
}

// Whether two weak references name the same object (both empty counts as the same).
template <typename T>
bool sameReferent(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
