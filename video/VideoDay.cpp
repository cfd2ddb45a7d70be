/*
 * Reads one day of a video list from JSON and answers small questions about items and lists. Input
 * that is missing or not of the expected shape gives empty text or no rows.
 */
#include "video/VideoDay.h"

#include "core/StripNulls.h"

VideoDay VideoDay::fromJson(const fnd::Json& object) {
    VideoDay day;
    if (!object.is_object()) return day;
    day.date = videoItemText(object, "date");
    day.dateStr = videoItemText(object, "date_str");
    const auto rows = object.find("video_arr");
    if (rows != object.end() && rows->is_array()) {
        for (const auto& row : *rows) day.rows.emplace_back(row);
    }
    return day;
}

std::string videoItemText(const fnd::Json& item, const char* key) {
    if (!item.is_object()) return {};
    const auto found = item.find(key);
    return found == item.end() ? std::string() : stripNullWithString(*found);
}

std::string videoItemTitle(const fnd::Json& item, bool replay) {
    return videoItemText(item, replay ? "shortTitle" : "title");
}

std::optional<std::string> videoItemFocusLabel(const fnd::Json& item) {
    // The key "lable" decides whether there is a label at all: with only "label" present the
    // result is none. An empty "lable" beside "label" "New" gives "New"; if both are empty, the
    // result is an empty text, not none.
    if (!item.is_object() || !item.contains("lable")) return std::nullopt;
    const auto lable = videoItemText(item, "lable");
    return lable.empty() ? videoItemText(item, "label") : lable;
}

long numberOfShowArr(const VideoList& list) {
    long rows = 0;
    for (const auto& day : list) rows += static_cast<long>(day.rows.size());
    return rows;
}

bool listContainsDate(const VideoList& list, const std::string& date) {
    for (const auto& day : list) {
        if (day.date == date) return true;
    }
    return false;
}
