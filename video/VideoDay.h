#pragma once

#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct KRTBannerContent;

// One row of a video day: a video item (the JSON object of the day file, read by its keys
// "title", "shortTitle", "url", "createtime", "pinglun", "lable"/"label", "type", "position",
// "porder") or a banner placed among the items.
using VideoRow = std::variant<fnd::Json, std::shared_ptr<KRTBannerContent>>;

// One day of a video list (one table section): the day file's "date" ("yyyy-MM-dd", the key by
// which days are told apart), its "date_str" as the server sends it and its "video_arr" rows.
struct VideoDay {
    std::string date;
    std::string dateStr;
    std::vector<VideoRow> rows;

    // A day file's object; the members that are not of their kind count as missing, and an
    // element of "video_arr" that is not an object is kept as it is (no row shows it).
    static VideoDay fromJson(const fnd::Json& object);
};

using VideoList = std::vector<VideoDay>;

// The video item of a row, or null for a banner.
inline const fnd::Json* videoItemOf(const VideoRow& row) { return std::get_if<fnd::Json>(&row); }
// The banner of a row, or null for a video item.
inline std::shared_ptr<KRTBannerContent> bannerOfRow(const VideoRow& row) {
    const auto* banner = std::get_if<std::shared_ptr<KRTBannerContent>>(&row);
    return banner ? *banner : nullptr;
}
// The text of an item's key: texts as they are, numbers in decimal, anything else "".
std::string videoItemText(const fnd::Json& item, const char* key);
// The title a list shows for an item: "shortTitle" on the replay lists, else "title".
std::string videoItemTitle(const fnd::Json& item, bool replay);
// The label text of an item as the followed list reads it: "lable", or "label" only when
// "lable" reads as the empty text; none for an item without a "lable" key (it matches no team).
std::optional<std::string> videoItemFocusLabel(const fnd::Json& item);
// The rows of all days of a list, banners included.
long numberOfShowArr(const VideoList& list);
// True when the list holds a day of that date.
bool listContainsDate(const VideoList& list, const std::string& date);
