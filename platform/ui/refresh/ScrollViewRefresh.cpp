/*
 * Stores no link to the header or footer: both live among the scroll view's subviews and are found
 * again by their dynamic type. The setters take out a different earlier one before inserting the
 * new one, so the getters' first match is the current one.
 */
#include "platform/ui/refresh/ScrollViewRefresh.h"

#include "platform/ui/scroll/ScrollView.h"

namespace ui {

namespace {

template <class T>
std::shared_ptr<T> find(const ScrollView& scrollView) {
    for (const auto& view : scrollView.subviews()) {
        if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
    }
    return nullptr;
}

}  // namespace

void setRefreshHeader(ScrollView& scrollView, std::shared_ptr<RefreshHeader> header) {
    if (const auto old = find<RefreshHeader>(scrollView); old && old != header) old->removeFromSuperview();
    // Index 0 puts the header behind the scroll view's other subviews.
    if (header) scrollView.insertSubview(header, 0);
}

std::shared_ptr<RefreshHeader> refreshHeader(const ScrollView& scrollView) { return find<RefreshHeader>(scrollView); }

void setRefreshFooter(ScrollView& scrollView, std::shared_ptr<RefreshAutoFooter> footer) {
    if (const auto old = find<RefreshAutoFooter>(scrollView); old && old != footer) {
        old->setHidden(true);  // gives its inset back
        old->removeFromSuperview();
    }
    if (footer) scrollView.insertSubview(footer, 0);
}

std::shared_ptr<RefreshAutoFooter> refreshFooter(const ScrollView& scrollView) {
    return find<RefreshAutoFooter>(scrollView);
}

}  // namespace ui
