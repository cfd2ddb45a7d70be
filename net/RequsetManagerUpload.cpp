/*
 * Builds multipart bodies from images and form fields and posts them. Each public upload method
 * rewrites the URL and builds the whole body in memory, image encoding included, on the calling
 * thread, then hands both to sendUpload, which starts one URLRequest and reports its outcome.
 * There is no worker queue and no backup-domain retry here. The two body builders share the
 * boundary, the encoder and the common fields but order their parts differently: images first for
 * a list, fields first for a single image.
 */
#include "core/BundleInfo.h"
#include "net/RequsetManager.h"
#include "net/URLRequest.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/graphics/Image.h"

namespace {

constexpr double kUploadTimeout = 10.0;
// Used in the body's delimiters and in the Content-Type header set by sendUpload; a receiver
// splits the body by the header's value, so the two must match.
constexpr const char* kBoundary = "0xKhTmLbOuNdArY";
// The blank line at the end closes the part's headers, so the image bytes must follow directly.
constexpr const char* kImageContentType =
    "Content-Type: image/jpge,image/gif, image/jpeg, image/pjpeg, image/pjpeg\r\n\r\n";

std::string delimiter() { return std::string("--") + kBoundary; }
// Begins with a line break because a delimiter must start on a line of its own, and the single
// image's bytes are written without one.
std::string closing() { return "\r\n" + delimiter() + "--"; }

struct EncodedImage {
    std::string bytes;
    std::string extension;
};

// PNG when it can be made, else JPEG at full quality.
EncodedImage encode(const gfx::Image& image) {
    auto bytes = image.pngData();
    if (!bytes.empty()) return {std::string(bytes.begin(), bytes.end()), "png"};
    // If this yields no bytes either, the part is still written, with empty content.
    bytes = image.jpegData(1.0);
    return {std::string(bytes.begin(), bytes.end()), "jpg"};
}

// The caller's fields with the three common fields put in (replacing same-named ones).
fnd::Json fieldsWithCommon(const fnd::Json& parmeter) {
    // A parameter that is not an object counts as no fields, so the result still holds the three
    // common ones.
    fnd::Json fields = parmeter.is_object() ? parmeter : fnd::Json::object();
    fields["appname"] = "quorvex";
    fields["_platform"] = "ios";
    fields["version_code"] = appShortVersion();
    return fields;
}

std::string disposition(const std::string& name) {
    return "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
}

}  // namespace

std::string RequsetManager::multiImageBody(const fnd::Json& parmeter, const std::vector<gfx::Image>& imageList,
                                           bool withExtension) {
    std::string body;
    // Each image is named by its own position, so equal images still get parts of their own.
    for (std::size_t i = 0; i < imageList.size(); ++i) {
        const auto encoded = encode(imageList[i]);
        const auto index = std::to_string(i);
        body += delimiter() + "\r\n";
        // Image 1 encoded as PNG gets the name file1 and the filename imgS1.png, or imgS1 without
        // the extension.
        body += "Content-Disposition: form-data; name=\"file" + index + "\"; filename=\"imgS" + index +
                (withExtension ? "." + encoded.extension : std::string()) + "\"\r\n";
        body += kImageContentType;
        body += encoded.bytes + "\r\n";
    }
    const auto fields = fieldsWithCommon(parmeter);
    for (const auto& [key, value] : fields.items())
        body += "\r\n" + delimiter() + "\r\n" + disposition(key) + fnd::jsonTextOrDump(value);
    return body + closing();
}

std::string RequsetManager::singleImageBody(const fnd::Json& parmeter, const std::optional<gfx::Image>& image,
                                            const std::string& imageName) {
    std::string body;
    const auto fields = fieldsWithCommon(parmeter);
    for (const auto& [key, value] : fields.items())
        body += delimiter() + "\r\n" + disposition(key) + fnd::jsonTextOrDump(value) + "\r\n";
    // Without an image the body holds fields alone. The filename is the caller's imageName as
    // given; the extension from encode is not added to it.
    if (image) {
        body += delimiter() + "\r\n";
        body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + imageName + "\"\r\n";
        body += kImageContentType;
        body += encode(*image).bytes;
    }
    return body + closing();
}

void RequsetManager::requestUploadMultiImageBlock(FeedBackBlock block, const std::string& url,
                                                  const fnd::Json& parmeter, const std::vector<gfx::Image>& imageList) {
    sendUpload(std::move(block), replacingCharForDomainWithURL(url), multiImageBody(parmeter, imageList, true));
}

void RequsetManager::requestUploadMultiImageBlock(FeedBackBlock block, const std::string& url,
                                                  const fnd::Json& parmeter, const std::vector<gfx::Image>& imageList,
                                                  const std::string& /*pathFile*/) {
    sendUpload(std::move(block), replacingCharForDomainWithURL(url), multiImageBody(parmeter, imageList, false));
}

void RequsetManager::requestUploadImageBlock(FeedBackBlock block, const std::string& url, const fnd::Json& parmeter,
                                             const std::optional<gfx::Image>& image, const std::string& imageName) {
    sendUpload(std::move(block), replacingCharForDomainWithURL(url), singleImageBody(parmeter, image, imageName));
}

// Field values are not written to the console: they may hold what the user typed.
void RequsetManager::sendUpload(FeedBackBlock block, const std::string& rewrittenUrl, std::string body) {
    fnd::UrlRequest request;
    if (const auto parsed = fnd::Url::parse(rewrittenUrl))
        request = fnd::UrlRequest(*parsed, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, kUploadTimeout);
    request.setValue(std::string("multipart/form-data; boundary=") + kBoundary, "Content-Type");
    // The size has to be read before the body is moved into the request on the next line.
    request.setValue(std::to_string(body.size()), "Content-Length");
    request.body = std::move(body);
    auto transfer = URLRequest::create();
    transfer->initURLRequsetMethodPostWithURlstr(std::move(request));
    transfer->getRequestStateFinishBlock(
        [block, rewrittenUrl](const auto& value, const auto& text, const auto& bytes, const auto&,
                              const auto& response) {
            // The result carries the rewritten URL, where a form POST reports the URL passed to
            // it.
            if (block)
                block(RequestResultObj::create(1, value, std::nullopt, rewrittenUrl, true, text, response, bytes));
        },
        [block, rewrittenUrl](const fnd::Error& error, const auto& response) {
            fnd::log(error.localizedDescription);
            if (block)
                block(RequestResultObj::create(2, std::nullopt, error, rewrittenUrl, true, std::nullopt, response,
                                               std::nullopt));
        });
}
