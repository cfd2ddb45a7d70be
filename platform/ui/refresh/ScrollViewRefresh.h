#pragma once

#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/RefreshHeader.h"

#include <memory>

namespace ui {

class ScrollView;

// A scroll view's refresh header and footer: setting one replaces (removes) the earlier one and
// adds the new one as a subview of the scroll view; null removes it.
void setRefreshHeader(ScrollView& scrollView, std::shared_ptr<RefreshHeader> header);
std::shared_ptr<RefreshHeader> refreshHeader(const ScrollView& scrollView);
void setRefreshFooter(ScrollView& scrollView, std::shared_ptr<RefreshAutoFooter> footer);
std::shared_ptr<RefreshAutoFooter> refreshFooter(const ScrollView& scrollView);

}  // namespace ui
