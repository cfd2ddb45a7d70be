#pragma once

#include <functional>
#include <memory>

namespace ui {
class View;
}

// A full-size overlay (tag 999999, one per host view) telling that a list is empty or failed;
// a tap on it runs the callback (usually a retry).
inline constexpr long kEmptyDataSetTag = 999999;

// The plain light overlay; nothing happens when one is already there.
void addEmptyDataSetWithTapBlock(ui::View& view, std::function<void()> tapBlock);
// The overlay with the offline or failure picture and message, chosen now.
void addErrorDataSetWithTapBlock(ui::View& view, std::function<void()> tapBlock);
void clearEmptyDataSet(ui::View& view);
