// The text-live polling requests: the maximum sid and the newest and older cache files.
#include "comments/CommentHttpHalper.h"

#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "match/LiveTextElement.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/text/PercentEncoding.h"

#include <cmath>

namespace {

// Whole seconds since 1970, truncated to 32 bits as the cache-file addresses write them.
int liveTextTimeKey() { return static_cast<int>(static_cast<std::int64_t>(fnd::Clock::current().now())); }

// For text placed between the slashes of an address, as the match and room IDs are.
std::string pathValue(const std::string& text) { return fnd::percentEscapeUrlArgument(text); }

// Entries of a file answer, in the reverse of the file's order.
std::optional<LiveTextElementList> liveTextEntriesOf(const RequestResultPtr& result) {
    // No value means the request failed or the answer was not an array; an array without usable
    // entries gives an empty list instead.
    if (result->error || result->flag != 1 || !result->data || !result->data->is_array()) return std::nullopt;
    LiveTextElementList entries;
    for (const auto& element : *result->data) {
        // Inserting at the front does the reversal: a file holding a, b, c yields c, b, a.
        // Elements that are not objects are skipped.
        if (element.is_object()) entries.insert(entries.begin(), BaseObject::create<LiveTextElement>(element));
    }
    return entries;
}

// Shared by the newest and older requests, which differ only in the address they build.
void getLiveTextFile(const std::string& url, CommentHttpHalper::LiveTextBlock block) {
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (block) block(liveTextEntriesOf(result));
        },
        url);
}

}  // namespace

// Ends with a slash, so the formats below append their directory directly after it.
std::string CommentHttpHalper::liveTextCacheBase() {
    return HostTable::shared().host("textLiveCache") + "/livetext/data/cache/";
}

// The result lies strictly above the sid: with 2 entries per file, sid 7 gives 2 * (3 + 1) = 8,
// and sid 8 gives 10.
int CommentHttpHalper::liveTextNewestFileNumber(int sid, int perFile) {
    // Also keeps the division below from dividing by zero.
    if (perFile < 1) perFile = 2;
    // 32-bit arithmetic as the file layout defines it; wraps instead of overflowing.
    return static_cast<int>(static_cast<std::int64_t>(perFile) * (sid / perFile + 1));
}

// Unlike the newest file number, an exact multiple stays as it is: with 10 per file, sid 25 gives
// 30 and sid 30 gives 30. Sid 0 rounds to 0 and is then raised to 10, the lowest file number.
int CommentHttpHalper::liveTextOlderFileNumber(int sid, int perFile) {
    if (perFile < 1) perFile = 10;
    const float rounded = static_cast<float>(perFile) * std::ceil(static_cast<float>(sid) / static_cast<float>(perFile));
    // Converting a float outside the range of int is undefined, so the size is checked before the
    // cast and an unusable value falls back to the first file.
    const int number = std::isfinite(rounded) && std::fabs(rounded) < 2.0e9f ? static_cast<int>(rounded) : perFile;
    return number < perFile ? perFile : number;
}

void CommentHttpHalper::liveTextGetMaxSidWithSaishiID(const std::string& saishiID, const std::string& roomID,
                                                      MaxSidBlock block) {
    const std::string url = fnd::stringWithFormat("%@max_sid/%@/%@.%@?key=%d", liveTextCacheBase(), pathValue(saishiID),
                                                  pathValue(roomID), AppConfig::sharedManager().urlHtm, liveTextTimeKey());
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            if (result->error || result->flag != 1) return block(std::nullopt);
            // Passed on unparsed, so the text may itself be absent even though the request
            // succeeded.
            block(result->jsonStr);
        },
        url);
}

void CommentHttpHalper::liveTextGetNewestDataWithSaishiID(const std::string& saishiID, const std::string& roomID,
                                                          const std::string& maxSid, LiveTextBlock block) {
    const auto& config = AppConfig::sharedManager();
    const int perFile = static_cast<int>(config.liveTextSection_num());
    // The entries per file appear twice, in the directory name and as the rounding step, and both
    // must describe the same layout. For sid 7 and 2 entries per file the address contains
    // "lit_page_2/8".
    const std::string url = fnd::stringWithFormat(
        "%@livetext/%@/%@/lit_page_%d/%d.%@?key=%d", liveTextCacheBase(), pathValue(saishiID), pathValue(roomID),
        perFile, liveTextNewestFileNumber(fnd::textIntValue(maxSid), perFile), config.urlHtm, liveTextTimeKey());
    getLiveTextFile(url, std::move(block));
}

void CommentHttpHalper::liveTextGetMoreDataWithSaishiID(const std::string& saishiID, const std::string& roomID,
                                                        const std::string& maxSid, LiveTextBlock block) {
    const auto& config = AppConfig::sharedManager();
    // The directory is a fixed part of the format, while the rounding step comes from the
    // configuration. With a step of 10, sid 25 leads to "page_10/30".
    const std::string url = fnd::stringWithFormat(
        "%@livetext/%@/%@/page_10/%d.%@?key=%d", liveTextCacheBase(), pathValue(saishiID), pathValue(roomID),
        liveTextOlderFileNumber(fnd::textIntValue(maxSid), static_cast<int>(config.liveTextLarge_sec_num())),
        config.urlHtm, liveTextTimeKey());
    getLiveTextFile(url, std::move(block));
}

// One address serves every call, so the form fields alone say what is wanted; a parameter that is
// not an object is sent as an empty form.
void CommentHttpHalper::liveTextTimerTogetDataWithDicParameter(const fnd::Json& parameter, LiveTextPostBlock block) {
    RequsetManager::requestPostFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            if (result->error || result->flag != 1 || !result->data || !result->data->is_object()) {
                return block(std::nullopt, false, false);
            }
            const fnd::Json& data = *result->data;
            const fnd::Json type = data.value("type", fnd::Json());
            const fnd::Json entries = data.value("data", fnd::Json());
            // An unknown type is reported as a failure rather than as an empty list. A missing
            // type reads as null, matches neither name and ends here too.
            if (!entries.is_array() || (type != "loaddata" && type != "attachdata")) return block(std::nullopt, false, false);
            LiveTextElementList list;
            if (type == "loaddata") {
                for (const auto& element : entries) {
                    if (element.is_object()) list.insert(list.begin(), BaseObject::create<LiveTextElement>(element));
                }
                return block(list, true, true);
            }
            // Walking backwards and appending gives the same reversed order as the front insertion
            // above. Only the second block argument tells the caller which of the two types
            // arrived.
            for (auto element = entries.rbegin(); element != entries.rend(); ++element) {
                if (element->is_object()) list.push_back(BaseObject::create<LiveTextElement>(*element));
            }
            block(list, false, true);
        },
        liveTextCacheBase(), parameter.is_object() ? parameter : fnd::Json::object());
}
