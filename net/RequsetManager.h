#pragma once

#include "net/RequestResultObj.h"
#include "platform/foundation/Json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {
class Image;
}
namespace fnd {
struct UrlRequest;
}

// The block request layer: GETs, form POSTs with one backup-domain retry, multipart uploads
// and synchronous GETs. Every callback receives one RequestResultObj on the main thread.
class RequsetManager : public std::enable_shared_from_this<RequsetManager> {
public:
    using FeedBackBlock = std::function<void(const RequestResultPtr&)>;

    // ---- Class-level GETs ----
    static void requestFeedBackBlock(FeedBackBlock block, const std::string& url);
    static void commentRequestWithUrlStr(const std::string& url, FeedBackBlock block);
    static void requestNoneParamFeedBackBlock(FeedBackBlock block, const std::string& url);
    static void requestFeedBackBlock(FeedBackBlock block, const std::vector<std::string>& urlList);
    static void commentRequestWithUrlList(std::vector<std::string> urlList, FeedBackBlock block, std::size_t index);
    static std::string replacingCharForDomainWithURL(const std::string& url);
    static const std::shared_ptr<RequsetManager>& sharedRequest();

    // ---- Instance-level GETs (shared instance, main thread) ----
    void requestFeedBackBlockOnInstance(FeedBackBlock block, const std::string& url);
    void requestFeedBackBlockOnInstance(FeedBackBlock block, const std::vector<std::string>& urlList);

    FeedBackBlock finishBlock;
    std::vector<std::string> urlList;
    std::int64_t currentIndex = 0;

    // ---- Form POSTs ----
    static void requestPostFeedBackBlock(FeedBackBlock block, const std::string& url, const fnd::Json& parameter);
    static void requestPostFeedBackBlock(FeedBackBlock block, const std::string& url, const fnd::Json& parameter,
                                         const fnd::Json& header);
    // The form body: the caller's pairs then the common fields.
    static std::string formBody(const fnd::Json& parameter);

    // ---- Synchronous operations (background threads; on the main thread they give none) ----
    static std::optional<fnd::Json> getContentWithStr(const std::string& url, double timeoutInterval);
    static std::optional<std::string> getMIMETypeWithStr(const std::string& url, double timeoutInterval);
    static std::optional<fnd::Json> getContentWithStrWithUserAgent(const std::string& url,
                                                                   const std::string& userAgent);
    static std::string defaultUserAgent();

    // ---- Multipart uploads ----
    static void requestUploadMultiImageBlock(FeedBackBlock block, const std::string& url, const fnd::Json& parmeter,
                                             const std::vector<gfx::Image>& imageList);
    static void requestUploadMultiImageBlock(FeedBackBlock block, const std::string& url, const fnd::Json& parmeter,
                                             const std::vector<gfx::Image>& imageList, const std::string& pathFile);
    static void requestUploadImageBlock(FeedBackBlock block, const std::string& url, const fnd::Json& parmeter,
                                        const std::optional<gfx::Image>& image, const std::string& imageName);
    // The multipart body of a list upload (`withExtension` false for the folder variant).
    static std::string multiImageBody(const fnd::Json& parmeter, const std::vector<gfx::Image>& imageList,
                                      bool withExtension);
    static std::string singleImageBody(const fnd::Json& parmeter, const std::optional<gfx::Image>& image,
                                       const std::string& imageName);

    static void resetForTesting();
    // Forgets the requests waiting to be built and started, for a test that dropped the
    // background queue's pending jobs (the job that would have started them among them).
    static void dropUnstartedRequestsForTesting();

private:
    void commentRequestWithUrlStrOnInstance(const std::string& url, FeedBackBlock block);
    void commentRequestWithUrlListOnInstance(FeedBackBlock block);
    static void postWithRequest(FeedBackBlock block, const std::string& url, const fnd::Json& parameter,
                                const std::optional<fnd::Json>& header);
    static void sendUpload(FeedBackBlock block, const std::string& rewrittenUrl, std::string body);
};
