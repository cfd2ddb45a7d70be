#pragma once

// The pictures of one web page, by address: loaded once each through fnd URL loading (so
// interception rules, cookies and the page's user agent apply), `data:` addresses decoded in
// place. A picture that arrives calls the arrival handler, so the page lays itself out again.
//
// What a page may reach: `file:` pictures only inside the settings' folder (decided on the
// decoded path with dot segments removed and links followed); loopback hosts only when the
// settings allow it; for outside content (a page of the web, or one showing what strangers wrote)
// no host of this machine or a private network, judged on the address and on where each
// download, redirects included, connects. A picture is
// decoded only when its header states at most kMaximumPixels pixels and the page's pictures
// stay within kPagePixelBudget together. A page names at most kMaximumAddresses distinct
// pictures (later ones are not loaded), downloads at most kMaximumDownloadsAtOnce of them at a
// time (the others wait their turn in order), and reads no downloaded body past the settings'
// maximumBodyBytes.
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureFiles.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fnd {
struct Error;
class UrlTask;
struct UrlResponse;
}  // namespace fnd

namespace ui {

class PagePictures {
public:
    struct Settings {
        std::string userAgent;
        // `file:` pictures are read only inside this folder ("" reads none).
        std::filesystem::path fileFolder;
        // True for a page of the web or one showing what strangers wrote: nothing is loaded from
        // this machine or a private network.
        bool outsideContent = false;
        // A downloaded body longer than this is not read to its end: no picture.
        std::size_t maximumBodyBytes = gfx::kMostDownloadedPictureBytes;
    };
    // Told once a load ended: true when the bytes decoded as a picture.
    using Finished = std::function<void(bool decoded)>;

    static constexpr std::uint64_t kMaximumPixels = 4096ull * 4096ull;
    static constexpr std::uint64_t kPagePixelBudget = 3 * kMaximumPixels;
    static constexpr int kMaximumRedirects = 8;
    static constexpr std::size_t kMaximumAddresses = 500;
    static constexpr std::size_t kMaximumDownloadsAtOnce = 6;

    explicit PagePictures(Settings settings);
    ~PagePictures();
    PagePictures(const PagePictures&) = delete;
    PagePictures& operator=(const PagePictures&) = delete;

    void setArrivalHandler(std::function<void()> handler) { onArrival_ = std::move(handler); }

    // Starts loading `url` unless it is known already. `finished` (when given) runs on a later
    // turn of the main loop once the load ended, whether it started now or earlier.
    void load(const fnd::Url& url, Finished finished = nullptr);
    // The picture of `url`; a null picture while it loads or when it could not be read.
    gfx::Image picture(const std::string& url) const;
    // The downloads running or waiting their turn.
    std::size_t pendingCount() const;

private:
    struct Entry {
        gfx::Image image;
        std::shared_ptr<fnd::UrlTask> task;
        bool done = false;
        std::vector<Finished> waiting;
    };
    void queueDownload(const std::string& address, const fnd::Url& url);
    void startWaitingDownloads();
    void startDownload(const std::string& address, const fnd::Url& url, int redirects);
    // Gives the download's place to the next waiting one once `address` is finished.
    void downloadEnded(const std::string& address);
    void downloaded(const std::string& address, const fnd::UrlResponse& response, const std::string& bytes, int redirects);
    void failed(const std::string& address, const fnd::Error& error);
    void refuseAddress(const std::string& address, Finished finished);
    // Whether the page may load `url` at all (logs why not).
    bool mayLoad(const fnd::Url& url) const;
    void decodeInto(Entry& entry, const std::string& address, std::string_view bytes);
    void finish(const std::string& address);
    void tellLater(Finished finished, bool decoded);

    Settings settings_;
    std::map<std::string, Entry> entries_;
    std::deque<std::pair<std::string, fnd::Url>> waitingDownloads_;
    std::size_t runningDownloads_ = 0;
    bool toldAddressLimit_ = false;
    std::uint64_t pixelsUsed_ = 0;
    std::function<void()> onArrival_;
    // Lets load completions find out that the page is gone.
    std::shared_ptr<PagePictures*> alive_;
};

// The bytes a `data:` address holds (Base64 or percent-encoded); none when it is malformed.
std::optional<std::string> dataAddressBytes(const std::string& address);

}  // namespace ui
