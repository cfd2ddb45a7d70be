/*
 * Turns banners into marked list entries and back, and strips markup from row texts for button
 * titles. makeBanner and isBanner must agree on the array's shape, since banner relies on that
 * check before it reads the fields.
 */
#include "match/SignalEntry.h"

#include "app/KRTBannerContent.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/text/StringFunctions.h"

namespace signal_entry {

namespace {
constexpr const char* kBannerMark = "KRTBannerContent";
}  // namespace

fnd::Json makeBanner(const KRTBannerContent& banner) {
    return fnd::Json::array({kBannerMark, fnd::modelToJson(banner)});
}

bool isBanner(const fnd::Json& entry) {
    // The array and size tests come first, so the indexing is reached only when both elements
    // exist.
    return entry.is_array() && entry.size() == 2 && entry[0] == kBannerMark && entry[1].is_object();
}

std::optional<KRTBannerContent> banner(const fnd::Json& entry) {
    if (!isBanner(entry)) return std::nullopt;
    return KRTBannerContent::modelWithDictionary(entry[1]);
}

// The button's own (invisible) title: the row text without its bold and span markup.
std::string rowButtonTitle(const std::string& text) {
    std::string title = fnd::replaceAll(fnd::replaceAll(text, "<strong>", ""), "</strong>", "");
    if (fnd::contains(title, "<span")) {
        const auto open = title.find("<span");
        // The search starts at the tag, so an earlier ';">' is not matched. '<span
        // style="color:red;">Hi</span>' ends up as 'Hi', the 3 covering the mark itself.
        const auto close = title.find(";\">", open);
        if (close != std::string::npos) title.erase(open, close + 3 - open);
        title = fnd::replaceAll(title, "</span>", "");
    }
    return title;
}

}  // namespace signal_entry
