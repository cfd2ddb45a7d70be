#pragma once

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui {

// Where a delivered picture came from. The values are the ones callers compare with: a
// picture fetched over the network (or none, after a failure) reports 4, cached ones less.
enum class ImageCacheType : int {
    disk = 1,
    memory = 2,
    none = 4,
};

// Options of one load (bit flags).
using ImageLoadOptions = unsigned;
namespace ImageLoadOption {
inline constexpr ImageLoadOptions None = 0;
// Shows a picture that did not come from the memory cache with a short cross-fade.
inline constexpr ImageLoadOptions FadeIn = 1u << 0;
// Delivers a cached picture first, then loads the URL again and delivers (and caches) the
// fresh picture too: the completion may then run twice.
inline constexpr ImageLoadOptions RefreshCached = 1u << 1;
// Queues the download behind the normal ones.
inline constexpr ImageLoadOptions LowPriority = 1u << 2;
// Accepted for callers that ask for it; downloads here are never stopped by the app going to
// the background anyway.
inline constexpr ImageLoadOptions ContinueInBackground = 1u << 3;
// Accepted and ignored: server certificates are always verified.
inline constexpr ImageLoadOptions AllowInvalidSSLCertificates = 1u << 4;
// The address comes from what strangers wrote (a post, a comment): the download reaches no
// address of this machine or a private network, whatever its name resolves to or redirects to.
inline constexpr ImageLoadOptions OutsideContent = 1u << 5;
}  // namespace ImageLoadOption

// Errors of the loader that are not transport errors (those keep their URL-loading domain and
// code). An HTTP status of 400 or more fails in this domain with the status as the code.
inline constexpr const char* kImageLoaderErrorDomain = "ImageLoaderErrorDomain";
// The URL text is missing or not a URL.
inline constexpr long kImageLoaderErrorBadUrl = -1000;
// The body could not be decoded as a picture (or was empty).
inline constexpr long kImageLoaderErrorUndecodable = 1;

// What a load delivers, on the main loop.
struct ImageLoadResult {
    gfx::Image image;              // null after a failure
    std::optional<fnd::Error> error;
    ImageCacheType cacheType = ImageCacheType::none;
    bool finished = true;          // the whole picture (downloads are never delivered in parts)
    std::string url;               // the URL text that was asked for
};

// Bytes received so far and the expected length (0 or less when unknown).
using ImageLoadProgress = std::function<void(std::int64_t received, std::int64_t expected)>;
using ImageLoadCompletion = std::function<void(const ImageLoadResult& result)>;
// Applied to every downloaded picture before it is cached and delivered (on a background
// thread: it must not touch views).
using ImageTransform = std::function<gfx::Image(const gfx::Image& image, const std::string& url)>;

}  // namespace ui
