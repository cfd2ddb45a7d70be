#include "forum/ForumPictureCopies.h"

#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/imageloader/ImageManager.h"

namespace forum_pictures {

namespace {

std::vector<std::string> pieces(const std::string& message) { return fnd::split(message, " "); }

std::string withoutSrcAndQuotes(std::string piece) {
    piece = fnd::replaceAll(piece, "src=", "");
    piece = fnd::replaceAll(piece, "'", "");
    return fnd::replaceAll(piece, "\"", "");
}

bool isWebAddress(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

}  // namespace

std::vector<std::string> replyPictureUrls(const std::string& message) {
    std::vector<std::string> urls;
    for (const auto& piece : pieces(message)) {
        if (piece.find("src=") == std::string::npos) continue;
        auto url = withoutSrcAndQuotes(piece);
        if (isWebAddress(url)) urls.push_back(std::move(url));
    }
    return urls;
}

std::vector<std::string> quotePictureUrls(const std::string& message) {
    std::vector<std::string> urls;
    const auto all = pieces(message);
    for (std::size_t index = 0; index + 1 < all.size(); ++index) {
        if (all[index].find("<img") == std::string::npos) continue;
        auto url = withoutSrcAndQuotes(all[index + 1]);
        if (isWebAddress(url)) urls.push_back(std::move(url));
    }
    return urls;
}

std::filesystem::path copyPath(const std::string& url) { return fnd::AppFolders::documents() / fnd::md5Hex(url); }

std::string rewriteToCopies(std::string message, const std::vector<std::string>& urls) {
    for (const auto& url : urls) message = fnd::replaceAll(message, url, copyPath(url).string());
    return message;
}

void fetchCopies(const std::vector<std::string>& urls, std::weak_ptr<const void> owner, std::function<void()> refill) {
    for (const auto& url : urls) {
        ui::ImageManager::shared()->loadImage(
            url, {}, nullptr, [url, owner, refill](const ui::ImageLoadResult& result) {
                if (result.image.isNull() || !result.finished) return;
                std::filesystem::create_directories(copyPath(url).parent_path());
                fnd::AtomicFile::write(copyPath(url), result.image.pngData());
                if (!owner.expired() && refill) refill();
            });
    }
}

}  // namespace forum_pictures
