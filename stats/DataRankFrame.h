#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <vector>

// The layout of one row of the older ranking screen: one column per value, equally wide across
// the screen with 5-point gaps, each as tall as its text wrapped in the 12-point system font.
class DataRankFrame {
public:
    static constexpr double kGap = 5;
    static constexpr double kMeasureFontSize = 12;

    void findLongestFromNames(const std::vector<std::string>& names);
    double getLongestHeight() const { return longestHeight; }
    // Rectangle and value of column i; none outside the row.
    std::optional<gfx::Rect> frameInSourceAtIndex(std::size_t index) const;
    std::optional<std::string> sourceInObjectAtIndex(std::size_t index) const;

    std::vector<std::string> nameArray;
    std::vector<gfx::Rect> frameArray;
    double longestHeight = 0;
};
