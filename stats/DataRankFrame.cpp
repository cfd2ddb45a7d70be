/*
 * Turns one row of texts into side-by-side column rectangles and keeps the tallest measured height
 * as the row's height. Each call replaces the texts, rectangles and height together, so the two
 * indexed getters always answer for the same row.
 */
#include "stats/DataRankFrame.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/app/Screen.h"

#include <algorithm>

void DataRankFrame::findLongestFromNames(const std::vector<std::string>& names) {
    nameArray = names;
    frameArray.clear();
    longestHeight = 0;
    // Leaves before the divisions by the name count below; the row then has no columns and height
    // 0.
    if (names.empty()) return;
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    const double count = static_cast<double>(names.size());
    // Each column pays for the gap on its left: with a 375-point screen and 5 names, (375 - 25) /
    // 5 = 70, so column 4 starts at 5 + 4 * 75 = 305 and ends at 375.
    const double width = (screenWidth - kGap * count) / count;
    const auto measurer = gfx::TextMeasurer::current();
    const auto font = gfx::Font::systemFont(kMeasureFontSize);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double height = measurer->measure(names[i], font, width).size.height;
        frameArray.push_back({kGap + static_cast<double>(i) * (width + kGap), kGap, width, height});
        longestHeight = std::max(longestHeight, height);
    }
}

std::optional<gfx::Rect> DataRankFrame::frameInSourceAtIndex(std::size_t index) const {
    if (index >= frameArray.size()) return std::nullopt;
    return frameArray[index];
}

std::optional<std::string> DataRankFrame::sourceInObjectAtIndex(std::size_t index) const {
    if (index >= nameArray.size()) return std::nullopt;
    return nameArray[index];
}
