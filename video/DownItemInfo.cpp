/*
 * Fills queue records and translates their states to and from the texts kept in the queue file.
 */
#include "video/DownItemInfo.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

std::shared_ptr<DownItemInfo> DownItemInfo::create(const std::string& title, const std::string& filePath,
                                                   const std::string& downURL, const std::string& videoID,
                                                   bool m3u8Type, std::int64_t state, const fnd::Json& videoType) {
    auto item = std::make_shared<DownItemInfo>();
    item->itemTitle = title;
    item->itemFilepath = filePath;
    item->itemDownURL = downURL;
    item->itemVideoID = videoID;
    item->itemM3U8Type = m3u8Type;
    item->itemState = state;
    item->itemVideoType = stripNullWithString(videoType);
    return item;
}

std::string downStateText(std::int64_t state) {
    switch (state) {
        case DownStateDowning: return "down_downing";
        case DownStateFinished: return "down_finish";
        case DownStatePaused: return "down_pasue";
        // Takes in DownStateWaitOrDown and unknown numbers as well as waiting.
        default: return "down_waiting";
    }
}

std::int64_t downStateFromText(const std::string& text) {
    // The spelling must stay the same as in downStateText, or stored paused records would come
    // back as waiting.
    if (text == "down_pasue") return DownStatePaused;
    if (text == "down_finish") return DownStateFinished;
    // "down_downing" lands here too: a record saved while running (3) is read back as waiting (0),
    // ready to be started again.
    return DownStateWaiting;
}
