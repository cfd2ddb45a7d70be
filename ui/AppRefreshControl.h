#pragma once

#include "platform/ui/refresh/RefreshComponent.h"

#include <functional>
#include <string>

namespace ui {
class ScrollView;
}

// Pull-to-refresh and automatic load-more on any scroll view, never both running at once: a
// trigger that collides with the other one is ended again 0.25 s later without the callback.
inline constexpr double kRefreshCollisionDelay = 0.25;

void headerRefreshingWithBlock(ui::ScrollView& scrollView, std::function<void()> block);
void footerRefreshingWithBlock(ui::ScrollView& scrollView, std::function<void()> block);
void setTitle(ui::ScrollView& scrollView, const std::string& title, ui::RefreshState state);
void endRefreshing(ui::ScrollView& scrollView);
void endRefreshingWithNoMoreData(ui::ScrollView& scrollView);
void setHeaderRefreshHidden(ui::ScrollView& scrollView, bool hidden);
void setFooterRefreshHidden(ui::ScrollView& scrollView, bool hidden);
