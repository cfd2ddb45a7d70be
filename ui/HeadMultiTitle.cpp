/*
 * Fills a row with labels from a JSON list and lets their texts be changed later. Both add methods
 * share addLabels(), which turns each list item into an Entry, takes its width as a share of the
 * row and places the label where the last one ended. Widths come from bounds() at that moment, so
 * the row needs its size first. Labels are appended while x and the tag start again at 0, so fill
 * a row once.
 */
#include "ui/HeadMultiTitle.h"

#include "core/AppConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Label.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>

namespace {

struct Entry {
    std::string title;
    double tenths = 0;
};

// A width given as a number or as a text; anything else counts 0.
double decimalValue(const fnd::Json& value) {
    if (value.is_number()) return value.get<double>();
    // strtod reads the leading number and gives 0 for a text without one: "2.5" is 2.5 and "wide"
    // is 0.
    if (value.is_string()) return std::strtod(value.get_ref<const std::string&>().c_str(), nullptr);
    return 0;
}

// Drops the fraction towards zero: 2.7 and the text "2.7" both give 2, as strtoll stops at the
// point.
double wholeValue(const fnd::Json& value) {
    if (value.is_number_integer()) return static_cast<double>(value.get<long long>());
    if (value.is_number()) return std::trunc(value.get<double>());
    if (value.is_string())
        return static_cast<double>(std::strtoll(value.get_ref<const std::string&>().c_str(), nullptr, 10));
    return 0;
}

// The first key of a one-entry dictionary and its width; an entry of another form gives an
// empty label of width 0, so the positions of the others stay right.
Entry readEntry(const fnd::Json& entry, bool decimal) {
    if (!entry.is_object() || entry.empty()) return {};
    const auto first = entry.begin();
    return {first.key(), decimal ? decimalValue(first.value()) : wholeValue(first.value())};
}

}  // namespace

void HeadMultiTitle::addSubViewsWithTitlesArr(const fnd::Json& titles) { addLabels(titles, true); }

void HeadMultiTitle::addCellSubViewsWithTitlesArr(const fnd::Json& titles) { addLabels(titles, false); }

void HeadMultiTitle::addLabels(const fnd::Json& titles, bool header) {
    if (!titles.is_array()) {
        fnd::log("HeadMultiTitle: the titles are not a list");
        return;
    }
    const gfx::Size size = bounds().size;
    double x = 0;
    long position = 0;
    for (const auto& item : titles) {
        const Entry entry = readEntry(item, header);
        // A row 320 wide and an entry of 2.5 tenths give 80, so the next label starts at x + 80.
        const double width = size.width * 0.1 * entry.tenths;
        auto label = ui::Label::create({x, 0, width, size.height});
        if (header) label->setBackgroundColor(gfx::Color::rgb255(144, 201, 247));
        else label->setBackgroundColor(std::nullopt);
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        label->setFont(AppConfig::fontCustomWithSize(13));
        label->setAdjustsFontSizeToFitWidth(true);
        label->setText(entry.title);
        label->setTag(position++);
        addSubview(label);
        x += width;
    }
}

void HeadMultiTitle::replaceShowTextWithTitlesArr(const std::vector<std::string>& titles) {
    const auto& labels = subviews();
    // The shorter of the two lengths: with two texts and three labels the third keeps its old
    // text.
    const std::size_t count = std::min(titles.size(), labels.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(labels[i])) label->setText(titles[i]);
    }
}

void HeadMultiTitle::replaceShowTextWithTitle(const std::string& title, long index) {
    const auto& labels = subviews();
    // Valid indexes run from 0 to size - 1, so an empty row logs and returns whatever the index.
    if (index < 0 || static_cast<std::size_t>(index) >= labels.size()) {
        fnd::log("HeadMultiTitle: no label at index " + std::to_string(index));
        return;
    }
    const auto& view = labels[static_cast<std::size_t>(index)];
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) label->setText(title);
}
