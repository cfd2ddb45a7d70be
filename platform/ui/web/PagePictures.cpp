/*
 * Fetches and decodes a page's pictures, keeping one entry for each address. A request is answered
 * from its entry, decoded at once from a data address or a file, or queued as a download, of which
 * a limited number run together. These paths all end in finish, which marks the entry done and
 * answers its waiting callers through the main run loop. A null image in a finished entry means
 * that loading failed. Pixel limits for one picture and for the whole page are checked before
 * decoding.
 */
#include "platform/ui/web/PagePictures.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/files/FileAddress.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/graphics/ImageHeader.h"

namespace ui {

namespace {

// A picture file larger than this is not read: no picture within the pixel limit needs more.
constexpr std::uint64_t kMaximumPictureFileBytes = 64ull << 20;

}  // namespace

// For "data:image/png;base64,AAAA" the comma is at index 21, so the header is "image/png;base64"
// and the payload "AAAA". The first comma divides the two. Both "data:" and ";base64" match in
// lower case only.
std::optional<std::string> dataAddressBytes(const std::string& address) {
    const auto comma = address.find(',');
    if (address.rfind("data:", 0) != 0 || comma == std::string::npos) return std::nullopt;
    const std::string header = address.substr(5, comma - 5);
    const std::string payload = address.substr(comma + 1);
    const bool base64 = header.size() >= 7 && header.compare(header.size() - 7, 7, ";base64") == 0;
    if (base64) {
        // Base64 text that cannot be percent-decoded is tried as it stands, whereas a plain
        // payload then yields nothing.
        const auto unescaped = fnd::percentDecode(payload);
        return fnd::base64Decode(unescaped ? *unescaped : payload, fnd::Base64Decoding::ignoreWhitespace);
    }
    return fnd::percentDecode(payload);
}

PagePictures::PagePictures(Settings settings)
    : settings_(std::move(settings)), alive_(std::make_shared<PagePictures*>(this)) {}

// Callbacks that arrive after destruction find alive_ expired and do nothing.
PagePictures::~PagePictures() {
    for (auto& [url, entry] : entries_) {
        if (entry.task) entry.task->cancel();
    }
}

// Asked for the first address and again for each redirect target. Local hosts are refused only to
// pages with outside content.
bool PagePictures::mayLoad(const fnd::Url& url) const {
    if (url.isHttp() && settings_.outsideContent && fnd::isLocalNetworkHost(url.host())) {
        fnd::log("web view: this page may not load from this machine or a private network: " + url.absoluteString());
        return false;
    }
    return url.isHttp() || url.scheme() == "data" || url.scheme() == "file";
}

void PagePictures::load(const fnd::Url& url, Finished finished) {
    const std::string& address = url.absoluteString();
    // A repeated address is never fetched again, even after a failure: the caller joins those
    // waiting or gets the known outcome.
    if (const auto known = entries_.find(address); known != entries_.end()) {
        if (!finished) return;
        if (known->second.done) tellLater(std::move(finished), !known->second.image.isNull());
        else known->second.waiting.push_back(std::move(finished));
        return;
    }
    // A refused address gets no entry, so the map stays within its limit and asking again is
    // refused again.
    if (entries_.size() >= kMaximumAddresses) return refuseAddress(address, std::move(finished));
    Entry& entry = entries_[address];
    // The callback has to be in the entry before any path reaches finish, which answers only those
    // waiting by then.
    if (finished) entry.waiting.push_back(std::move(finished));
    if (!mayLoad(url)) return finish(address);
    const std::string& scheme = url.scheme();
    if (scheme == "data") {
        if (const auto bytes = dataAddressBytes(address)) decodeInto(entry, address, *bytes);
        return finish(address);
    }
    if (scheme == "file") {
        // The app's own file, read in place: only a regular file inside the page's folder.
        const auto path = fnd::regularFileInFolder(url, settings_.fileFolder);
        const auto size = path ? fnd::FileSystem::fileSize(*path) : std::nullopt;
        // The size is checked first, so an oversized file is never read into memory.
        const auto bytes = size && *size <= kMaximumPictureFileBytes ? fnd::FileSystem::readFile(*path) : std::nullopt;
        if (!path) fnd::log("web view: this page may not read " + address);
        if (bytes) decodeInto(entry, address, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        return finish(address);
    }
    queueDownload(address, url);
}

void PagePictures::refuseAddress(const std::string& address, Finished finished) {
    if (!toldAddressLimit_) fnd::log("web view: a page names too many pictures; not loaded: " + address.substr(0, 200));
    toldAddressLimit_ = true;
    if (finished) tellLater(std::move(finished), false);
}

void PagePictures::queueDownload(const std::string& address, const fnd::Url& url) {
    waitingDownloads_.emplace_back(address, url);
    startWaitingDownloads();
}

void PagePictures::startWaitingDownloads() {
    while (runningDownloads_ < kMaximumDownloadsAtOnce && !waitingDownloads_.empty()) {
        const auto [address, url] = std::move(waitingDownloads_.front());
        waitingDownloads_.pop_front();
        // The slot is taken here and given back in downloadEnded. A redirect calls startDownload
        // directly and so keeps the slot it has.
        ++runningDownloads_;
        startDownload(address, url, 0);
    }
}

// Must run once for each download that took a slot. The slot is freed before the queue is looked
// at, so that the next download can use it.
void PagePictures::downloadEnded(const std::string& address) {
    --runningDownloads_;
    finish(address);
    startWaitingDownloads();
}

// Through redirects, address stays the one the page named, under which the picture is looked up,
// while url is the current step's.
void PagePictures::startDownload(const std::string& address, const fnd::Url& url, int redirects) {
    fnd::UrlRequest request(url);
    request.setValue(settings_.userAgent, "User-Agent");
    request.allowsLocalNetwork = !settings_.outsideContent;
    // Redirects come back here, so each step is checked as the first one was.
    request.followRedirects = false;
    std::weak_ptr<PagePictures*> alive = alive_;
    auto task = fnd::UrlSession::dataTask(
        request, [alive, address, redirects](const fnd::UrlResponse& response, const std::string& data,
                                             const std::optional<fnd::Error>& error) {
            const auto self = alive.lock();
            if (!self) return;
            if (error) return (*self)->failed(address, *error);
            (*self)->downloaded(address, response, data, redirects);
        });
    task->setMaximumBodyBytes(settings_.maximumBodyBytes);
    // Kept in the entry so that the destructor can cancel it.
    entries_[address].task = task;
    task->resume();
}

void PagePictures::downloaded(const std::string& address, const fnd::UrlResponse& response, const std::string& bytes,
                              int redirects) {
    auto found = entries_.find(address);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    entry.task.reset();
    const int status = response.statusCode;
    // Once the redirects are used up, a further 3xx status falls through, is not ok, and ends
    // without a picture.
    if (status >= 300 && status <= 399 && redirects < kMaximumRedirects) {
        const auto location = response.valueForHeader("Location");
        const auto next = location ? fnd::Url::resolve(*location, response.url) : std::nullopt;
        // mayLoad also accepts data and file addresses, so the isHttp test is what keeps a
        // redirect from leading to a local file.
        if (next && next->isHttp() && mayLoad(*next)) return startDownload(address, *next, redirects + 1);
        return downloadEnded(address);
    }
    const bool ok = status == 0 || (status >= 200 && status < 300);
    if (ok) decodeInto(entry, address, bytes);
    if (ok && entry.image.isNull() && !bytes.empty()) fnd::log("web view: not a picture: " + address);
    downloadEnded(address);
    if (!entry.image.isNull() && onArrival_) {
        // The copy keeps the handler alive while it runs, even if it replaces onArrival_. Pictures
        // from data addresses and files do not come through here.
        auto handler = onArrival_;
        handler();
    }
}

void PagePictures::failed(const std::string& address, const fnd::Error& error) {
    if (error.code == fnd::kUrlErrorDataLengthExceedsMaximum)
        fnd::log("web view: a picture too large to download is not shown: " + address.substr(0, 200));
    if (const auto found = entries_.find(address); found != entries_.end()) found->second.task.reset();
    downloadEnded(address);
}

void PagePictures::decodeInto(Entry& entry, const std::string& address, std::string_view bytes) {
    // The header gives the size without decoding, so a picture over a limit never takes up its
    // pixels. Bytes with no readable size leave the image null.
    const auto size = gfx::pixelSizeFromHeader(bytes);
    if (!size) return;
    if (size->count() > kMaximumPixels || pixelsUsed_ + size->count() > kPagePixelBudget) {
        fnd::log("web view: a picture too large for the page is not shown: " + address.substr(0, 200));
        return;
    }
    entry.image = gfx::Image::decode(bytes);
    // Only a decoded picture uses up the page's budget, and nothing here gives pixels back.
    if (!entry.image.isNull()) pixelsUsed_ += size->count();
}

void PagePictures::finish(const std::string& address) {
    Entry& entry = entries_[address];
    entry.done = true;
    // Taking the list out of the entry means that each caller is answered once.
    auto waiting = std::move(entry.waiting);
    entry.waiting.clear();
    for (auto& finished : waiting) tellLater(std::move(finished), !entry.image.isNull());
}

// Posting keeps callbacks from running inside load or finish, while entries are being changed.
// They are dropped if this object is gone by then.
void PagePictures::tellLater(Finished finished, bool decoded) {
    std::weak_ptr<PagePictures*> alive = alive_;
    fnd::RunLoop::main().post([alive, finished = std::move(finished), decoded] {
        if (alive.lock()) finished(decoded);
    });
}

// Unknown, unfinished and failed addresses all give a null image. The key is the absolute address
// that load stored.
gfx::Image PagePictures::picture(const std::string& url) const {
    const auto found = entries_.find(url);
    return found == entries_.end() ? gfx::Image() : found->second.image;
}

// Data addresses and files are never counted, as they finish within load.
std::size_t PagePictures::pendingCount() const { return runningDownloads_ + waitingDownloads_.size(); }

}  // namespace ui
