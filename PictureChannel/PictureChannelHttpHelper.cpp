/*
 * Builds the picture channel's addresses and turns the JSON replies into model lists. The home
 * request yields five lists from one object, while category pages and album details share
 * requestList, which expects a plain array. A block receives lists with flag 1 when the reply
 * could be read, and std::nullopt in their place when it could not.
 */
#include "PictureChannel/PictureChannelHttpHelper.h"

#include "PictureChannel/PictureChannelModule.h"
#include "core/HostTable.h"
#include "core/QVAppDomainManager.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"

namespace {

template <class Model>
std::vector<std::shared_ptr<Model>> modelsOf(const fnd::Json& array) {
    std::vector<std::shared_ptr<Model>> models;
    if (!array.is_array()) return models;
    for (const auto& element : array) {
        // Elements that yield no model are left out and the rest keep their order, so a list can
        // be shorter than its array and positions in the two can differ.
        if (auto model = Model::create(element)) models.push_back(std::move(model));
    }
    return models;
}

// Whether the result carries an answer to read; the flag to hand on otherwise.
bool delivered(const RequestResultPtr& result) { return result && result->flag == 1 && !result->error; }
// A missing result counts as 2; otherwise the request's own flag is passed on.
std::int64_t failedFlag(const RequestResultPtr& result) { return result ? result->flag : 2; }

// Call only after delivered() has accepted the result, since the pointer is not checked here. The
// fallback is static so that the returned reference outlives the call.
const fnd::Json& answerOf(const RequestResultPtr& result) {
    static const fnd::Json none;
    return result->data ? *result->data : none;
}

template <class Model, class Block>
void requestList(const std::string& url, Block block) {
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            if (!delivered(result)) return block(std::nullopt, failedFlag(result));
            const auto& answer = answerOf(result);
            // A reply that arrived but is not an array is reported as 0 with no list. An empty
            // array is a success: an empty list with flag 1.
            if (!answer.is_array()) return block(std::nullopt, 0);
            block(modelsOf<Model>(answer), 1);
        },
        url);
}

}  // namespace

std::string PictureChannelHttpHelper::homeURL() { return QVAppDomainManager::domainMobilePic() + "/?json"; }

std::string PictureChannelHttpHelper::pageURL(const char* category, std::int64_t pageIndex) {
    // Category "nba" and page 3 give the path "/nba?json&num=3".
    return QVAppDomainManager::domainMobilePic() + "/" + category + "?json&num=" + std::to_string(pageIndex);
}

std::string PictureChannelHttpHelper::albumURL(std::int64_t albumId) {
    return QVAppDomainManager::domainMobilePic() + "/" + std::to_string(albumId) + "?json";
}

std::string PictureChannelHttpHelper::pictureFileURL(const std::string& path) {
    // The slash is added here, so path should come without a leading one: "a/b.jpg" becomes the
    // host followed by "/a/b.jpg".
    return HostTable::shared().host("picture") + "/" + path;
}

PictureChannelHttpHelper::AlbumList PictureChannelHttpHelper::albumsOfArray(const fnd::Json& array) {
    return modelsOf<PictureChannelModule>(array);
}

PictureChannelHttpHelper::PictureList PictureChannelHttpHelper::picturesOfArray(const fnd::Json& array) {
    return modelsOf<DetailPictureChannelModule>(array);
}

void PictureChannelHttpHelper::requestGetByBlock(HomeBlock block) {
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (!block) return;
            if (!delivered(result)) {
                return block(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, failedFlag(result));
            }
            const auto& answer = answerOf(result);
            if (!answer.is_object()) {
                return block(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0);
            }
            const auto data = answer.find("data");
            // An answer without "data" is read as an empty object, so the block gets five empty
            // lists and flag 1, not a failure.
            const fnd::Json lists = data != answer.end() ? *data : fnd::Json::object();
            const auto listOf = [&lists](const char* key) -> AlbumList {
                // A missing key empties just its own list; the other four are still delivered.
                if (!lists.is_object() || !lists.contains(key)) return {};
                return modelsOf<PictureChannelModule>(lists.at(key));
            };
            // The lists are passed by position, so this order has to match the parameters of
            // HomeBlock.
            block(listOf("nba_jiaodian"), listOf("zuqiu_jiaodian"), listOf("nba_list"), listOf("zuqiu_list"),
                  listOf("qita_list"), 1);
        },
        homeURL());
}

void PictureChannelHttpHelper::requestGetNBAByPageIndex(std::int64_t pageIndex, PageBlock block) {
    requestList<PictureChannelModule>(pageURL("nba", pageIndex), std::move(block));
}

void PictureChannelHttpHelper::requestGetFootballByPageIndex(std::int64_t pageIndex, PageBlock block) {
    requestList<PictureChannelModule>(pageURL("zuqiu", pageIndex), std::move(block));
}

void PictureChannelHttpHelper::requestGetOthersByPageIndex(std::int64_t pageIndex, PageBlock block) {
    requestList<PictureChannelModule>(pageURL("other", pageIndex), std::move(block));
}

void PictureChannelHttpHelper::requestGetDetailByAlbumID(std::int64_t albumId, DetailBlock block) {
    // An album's reply is itself the array of pictures, so it takes the same path as a category
    // page with another model type.
    requestList<DetailPictureChannelModule>(albumURL(albumId), std::move(block));
}
