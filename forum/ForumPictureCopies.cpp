#include "forum/ForumPictureCopies.h"

#include "forum/ForumPictureCopyStore.h"
#include "forum/ForumPostViews.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/imageloader/ImageManager.h"

#include <algorithm>
#include <system_error>

namespace forum_pictures {

namespace {

std::vector<std::string> pieces(const std::string& message) { return fnd::split(message, " "); }

// The address a piece holds: the piece ends where its tag does, a quoted value where its quote
// closes (so neither "/>" nor ">" stays on the address); then "src=" and the quotation marks go.
std::string addressInPiece(const std::string& piece) {
    std::string text = piece.substr(0, piece.find('>'));
    if (const auto src = text.find("src="); src != std::string::npos && src + 4 < text.size()) {
        const char quote = text[src + 4];
        const auto close = quote == '"' || quote == '\'' ? text.find(quote, src + 5) : std::string::npos;
        if (close != std::string::npos) text.erase(close);
    }
    text = fnd::replaceAll(text, "src=", "");
    text = fnd::replaceAll(text, "'", "");
    return fnd::replaceAll(text, "\"", "");
}

bool isWebAddress(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

// Takes the web address of one of a message's pictures, each address once. Only a message's
// first kMostPicturesPerMessage pictures are taken, whatever their addresses: a picture already
// replaced by its copy still counts, so a message shown again (its copies named in it by then)
// asks for no more than the first time.
class FirstPictures {
public:
    bool full() const { return named_ >= kMostPicturesPerMessage; }

    void take(std::string url) {
        ++named_;
        if (!isWebAddress(url)) return;
        if (std::find(urls_.begin(), urls_.end(), url) == urls_.end()) urls_.push_back(std::move(url));
    }

    std::vector<std::string> urls() && { return std::move(urls_); }

private:
    std::size_t named_ = 0;
    std::vector<std::string> urls_;
};

// A picture worth asking for: no copy yet, and a host that is neither this machine nor a
// private network (a post must not make every reader probe those).
bool needsFetching(const std::string& url) {
    const auto address = fnd::Url::parse(url);
    if (!address || !address->isHttp() || fnd::isLocalNetworkHost(address->host())) return false;
    std::error_code error;
    return !std::filesystem::is_regular_file(copyPath(url), error);
}

}  // namespace

std::vector<std::string> replyPictureUrls(const std::string& message) {
    FirstPictures pictures;
    for (const auto& piece : pieces(message)) {
        if (pictures.full()) break;
        if (piece.find("src=") != std::string::npos) pictures.take(addressInPiece(piece));
    }
    return std::move(pictures).urls();
}

std::vector<std::string> quotePictureUrls(const std::string& message) {
    FirstPictures pictures;
    const auto all = pieces(message);
    for (std::size_t index = 0; index + 1 < all.size() && !pictures.full(); ++index) {
        if (all[index].find("<img") != std::string::npos) pictures.take(addressInPiece(all[index + 1]));
    }
    return std::move(pictures).urls();
}

std::filesystem::path copyFolder() { return fnd::AppFolders::documents(); }

std::filesystem::path copyPath(const std::string& url) { return copyFolder() / fnd::md5Hex(url); }

std::string rewriteToCopies(std::string message, const std::vector<std::string>& urls) {
    for (const auto& url : urls) message = fnd::replaceAll(message, url, copyPath(url).string());
    return message;
}

void fetchCopies(const std::vector<std::string>& urls, std::weak_ptr<const void> owner, std::function<void()> refill) {
    for (const auto& url : urls) {
        if (!needsFetching(url)) continue;
        ui::ImageManager::shared()->loadImage(
            url, ui::ImageLoadOption::OutsideContent, nullptr, [url, owner, refill](const ui::ImageLoadResult& result) {
                // A picture that decoded: the manager's disk cache holds the bytes it came from.
                if (result.image.isNull() || !result.finished) return;
                const auto bytes = ui::ImageManager::shared()->cache().diskData(url);
                const auto copy = copyPath(url);
                if (!bytes || !storeCopy(copy, *bytes)) return;
                forum_post_views::forgetMeasuredHeightsNaming(copy.string());
                if (!owner.expired() && refill) refill();
            });
    }
}

}  // namespace forum_pictures
