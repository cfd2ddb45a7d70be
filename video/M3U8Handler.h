#pragma once

#include "platform/ui/alert/ActionSheet.h"
#include "video/M3U8Playlist.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class M3U8Handler;

// The playlist reader's listener (the download queue). Both messages are optional.
class M3U8HandlerDelegate {
public:
    enum class Op { PraseM3U8Finished, PraseM3U8Failed };
    virtual ~M3U8HandlerDelegate() = default;
    virtual bool responds(Op op) const {
        (void)op;
        return true;
    }
    virtual void praseM3U8Finished(M3U8Handler& handler) { (void)handler; }
    // The playlist could not be fetched or was too large, or its resolution sheet was closed
    // without a choice.
    virtual void praseM3U8Failed(M3U8Handler& handler) { (void)handler; }
};

// Reads an HLS playlist for download. The text is fetched on a work queue; the readers and
// the messages run on the main loop. A new read replaces an unfinished one. A text past its
// byte limit, or a media playlist past kMostPlaylistSegments, fails the read, and so does a
// fetch still running kReadDeadline seconds after it began (a server that trickles its text
// would otherwise hold a worker of the shared queue as long as it likes).
class M3U8Handler : public ui::ActionSheetDelegate, public std::enable_shared_from_this<M3U8Handler> {
public:
    static std::shared_ptr<M3U8Handler> create();
    // Seconds a playlist fetch may take in all, on the main loop's clock.
    static constexpr double kReadDeadline = 30;
    ~M3U8Handler() override;

    // Chooses the reader by the address: the segmented-video host's master playlists
    // ("main.m3u8") and media playlists have their own; everything else goes to the general one.
    void praseUrl(const std::string& url);
    void praseOneM3U8Url(const std::string& url);
    void praseSubM3U8Url(const std::string& url);
    void praseCNTVWithPartURL(const std::string& url);
    // Drops the answer of a read in progress and stops its fetch: no message comes for it.
    void cancel();
    // A playlist text longer than this (kMostPlaylistBytes unless set) fails the read unread.
    void setMostPlaylistBytes(std::size_t bytes) { mostPlaylistBytes_ = bytes; }

    std::weak_ptr<M3U8HandlerDelegate> delegate;
    std::shared_ptr<M3U8Playlist> playlist;

    // The choices of the last master playlist (label, address), in playlist order.
    const std::vector<std::pair<std::string, std::string>>& cacheDic() const { return cacheDic_; }
    const std::string& oldURL() const { return oldURL_; }

    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

private:
    M3U8Handler() = default;
    // Fetches the text, then runs `read` with it on the main loop (or reports the failure).
    void fetch(const std::string& url, std::function<void(const std::string& text)> read);
    void finished(std::shared_ptr<M3U8Playlist> result);
    void failed();
    // Stops the fetch in progress, if any, and its deadline.
    void stopFetch();

    // The fetch in progress: its load, which the deadline or a new read cancels.
    struct Fetch;
    std::shared_ptr<Fetch> fetch_;
    std::vector<std::pair<std::string, std::string>> cacheDic_;
    std::string oldURL_;
    std::uint64_t generation_ = 0;
    std::size_t mostPlaylistBytes_ = kMostPlaylistBytes;
    std::shared_ptr<ui::ActionSheet> sheet_;
};

// "http://" and the segmented-video host (a setting).
std::string segmentedVideoOrigin();
