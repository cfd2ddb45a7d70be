#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/JsonFwd.h"

#include <cstdint>
#include <memory>
#include <string>

// Download states of a queue record. `WaitOrDown` is only an argument of the insert
// operation: downloading when nothing runs, else waiting.
enum DownState : std::int64_t {
    DownStateWaiting = 0,
    DownStatePaused = 1,
    DownStateFinished = 2,
    DownStateDowning = 3,
    DownStateWaitOrDown = 4,
};

// One record of the download queue.
class DownItemInfo : public BaseObject {
public:
    // Missing texts are stored as ""; the kind passes through the null-safe text reading.
    static std::shared_ptr<DownItemInfo> create(const std::string& title, const std::string& filePath,
                                                const std::string& downURL, const std::string& videoID,
                                                bool m3u8Type, std::int64_t state, const fnd::Json& videoType);

    std::string itemTitle;
    // The stem of the stored file, or the name of the HLS folder, under Documents/videos.
    std::string itemFilepath;
    std::string itemDownURL;
    std::string itemVideoID;
    // "m3u8" for HLS, else a file extension; never missing ("" at worst).
    std::string itemVideoType;
    bool itemM3U8Type = false;
    std::int64_t itemState = DownStateWaiting;
    // Size on disk, filled in by the downloads screen; never stored.
    double itemVideoSize = 0;
};

// The stored text of a state ("down_downing", "down_finish", "down_pasue", else "down_waiting").
std::string downStateText(std::int64_t state);
// The state of a stored text: "down_pasue" 1, "down_finish" 2, anything else 0.
std::int64_t downStateFromText(const std::string& text);
