#pragma once

// The pictures of one web page, by address: loaded once each through fnd URL loading (so
// interception rules, cookies and the page's user agent apply), `data:` addresses decoded in
// place. A picture that arrives calls the arrival handler, so the page lays itself out again.
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class UrlTask;
}  // namespace fnd

namespace ui {

class PagePictures {
public:
    struct Settings {
        std::string userAgent;
        // `file:` pictures are read only inside this folder ("" reads none).
        std::string fileFolder;
    };

    explicit PagePictures(Settings settings);
    ~PagePictures();
    PagePictures(const PagePictures&) = delete;
    PagePictures& operator=(const PagePictures&) = delete;

    void setArrivalHandler(std::function<void()> handler) { onArrival_ = std::move(handler); }

    // Starts loading `url` unless it is known already.
    void load(const fnd::Url& url);
    // The picture of `url`; a null picture while it loads or when it could not be read.
    gfx::Image picture(const std::string& url) const;
    std::size_t pendingCount() const;

private:
    struct Entry {
        gfx::Image image;
        std::shared_ptr<fnd::UrlTask> task;
    };
    void arrived(const std::string& url, const std::string& bytes);

    Settings settings_;
    std::map<std::string, Entry> entries_;
    std::function<void()> onArrival_;
    // Lets load completions find out that the page is gone.
    std::shared_ptr<PagePictures*> alive_;
};

// The bytes a `data:` address holds (Base64 or percent-encoded); none when it is malformed.
std::optional<std::string> dataAddressBytes(const std::string& address);

}  // namespace ui
