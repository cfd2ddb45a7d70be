#include "platform/ui/web/PagePictures.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/foundation/text/PercentEncoding.h"

namespace ui {

std::optional<std::string> dataAddressBytes(const std::string& address) {
    const auto comma = address.find(',');
    if (address.rfind("data:", 0) != 0 || comma == std::string::npos) return std::nullopt;
    const std::string header = address.substr(5, comma - 5);
    const std::string payload = address.substr(comma + 1);
    const bool base64 = header.size() >= 7 && header.compare(header.size() - 7, 7, ";base64") == 0;
    if (base64) {
        const auto unescaped = fnd::percentDecode(payload);
        return fnd::base64Decode(unescaped ? *unescaped : payload, fnd::Base64Decoding::ignoreWhitespace);
    }
    return fnd::percentDecode(payload);
}

PagePictures::PagePictures(Settings settings)
    : settings_(std::move(settings)), alive_(std::make_shared<PagePictures*>(this)) {}

PagePictures::~PagePictures() {
    for (auto& [url, entry] : entries_) {
        if (entry.task) entry.task->cancel();
    }
}

void PagePictures::load(const fnd::Url& url) {
    const std::string& address = url.absoluteString();
    if (entries_.contains(address)) return;
    Entry& entry = entries_[address];
    const std::string& scheme = url.scheme();
    if (scheme == "data") {
        if (const auto bytes = dataAddressBytes(address)) entry.image = gfx::Image::decode(*bytes);
        return;
    }
    if (scheme == "file" && (settings_.fileFolder.empty() || url.path().rfind(settings_.fileFolder, 0) != 0 ||
                             url.path().find("/../") != std::string::npos)) {
        fnd::log("web view: a page of the web may not read " + address);
        return;
    }
    if (scheme == "file") {
        // The app's own file, read in place.
        const auto path = fnd::percentDecode(url.path());
        const auto bytes = path ? fnd::FileSystem::readFile(*path) : std::nullopt;
        if (bytes) entry.image = gfx::Image::decode(std::span<const std::uint8_t>(bytes->data(), bytes->size()));
        return;
    }
    if (!url.isHttp()) return;
    fnd::UrlRequest request(url);
    request.setValue(settings_.userAgent, "User-Agent");
    std::weak_ptr<PagePictures*> alive = alive_;
    entry.task = fnd::UrlSession::dataTask(
        request, [alive, address](const fnd::UrlResponse& response, const std::string& data,
                                  const std::optional<fnd::Error>& error) {
            const auto self = alive.lock();
            if (!self) return;
            const bool ok = !error && (response.statusCode == 0 || (response.statusCode >= 200 && response.statusCode < 300));
            (*self)->arrived(address, ok ? data : std::string());
        });
    entry.task->resume();
}

void PagePictures::arrived(const std::string& url, const std::string& bytes) {
    auto found = entries_.find(url);
    if (found == entries_.end()) return;
    found->second.task.reset();
    found->second.image = gfx::Image::decode(bytes);
    if (found->second.image.isNull()) {
        if (!bytes.empty()) fnd::log("web view: not a picture: " + url);
        return;
    }
    if (onArrival_) {
        auto handler = onArrival_;
        handler();
    }
}

gfx::Image PagePictures::picture(const std::string& url) const {
    const auto found = entries_.find(url);
    return found == entries_.end() ? gfx::Image() : found->second.image;
}

std::size_t PagePictures::pendingCount() const {
    std::size_t count = 0;
    for (const auto& [url, entry] : entries_) count += entry.task ? 1 : 0;
    return count;
}

}  // namespace ui
