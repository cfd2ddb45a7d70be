/*
 * Builds the feedback service's addresses and form fields and hands them to RequsetManager, which
 * does the sending. The conversation reads share conversationURL, while the other calls put their
 * address together themselves. No state is kept here: the host and the device id are looked up for
 * each call, and the caller's block goes straight to the request layer.
 */
#include "account/RequsetManagerFeedback.h"

#include "core/HostTable.h"
#include "core/StringExtensions.h"
#include "net/QVAccount.h"
#include "platform/graphics/Image.h"

namespace {

std::string feedbackHost() { return HostTable::shared().host("feedback"); }
// Escaped for use in an address; a form field takes the plain udid instead.
std::string deviceId() { return stringByURLEncode(QVAccount::sharedInstance().udid()); }

}  // namespace

// For path "/api/feedback/upmore", message "7" and category "a" the result is the host, then
// "/api/feedback/upmore?uuid=", the device id, and "&id=7&type=2&category=a".
std::string RequsetManagerFeedback::conversationURL(const std::string& path, const std::string& messageId,
                                                    const std::string& category) {
    std::string url = feedbackHost() + path + "?uuid=" + deviceId();
    // The whole-conversation call has no message to start from, so it carries no id. The other
    // paths always do, even as an empty "&id=" when no message is known.
    if (path != "/api/feedback/content") url += "&id=" + stringByURLEncode(messageId);
    return url + "&type=2&category=" + stringByURLEncode(category);
}

void RequsetManagerFeedback::fetchChatMessagesWithCompletionHandler(Block handler, const std::string& category) {
    // The empty message id is never sent, since this path leaves the id out.
    RequsetManager::requestFeedBackBlock(std::move(handler), conversationURL("/api/feedback/content", "", category));
}

void RequsetManagerFeedback::fetchChatMessagesWithOldMessageId(const std::string& messageId,
                                                               const std::string& category, Block handler) {
    RequsetManager::requestFeedBackBlock(std::move(handler),
                                         conversationURL("/api/feedback/upmore", messageId, category));
}

void RequsetManagerFeedback::fetchChatMessagesWithLastMessageId(const std::string& messageId,
                                                                const std::string& category, Block handler) {
    RequsetManager::requestFeedBackBlock(std::move(handler),
                                         conversationURL("/api/feedback/downmore", messageId, category));
}

void RequsetManagerFeedback::fetchAutoResponseContentWithCompletionHandler(Block handler,
                                                                           const std::string& category) {
    // The automatic answers depend on the category alone, so no device id goes along.
    RequsetManager::requestFeedBackBlock(std::move(handler),
                                         feedbackHost() + "/api/autoresponse/content?category=" +
                                             stringByURLEncode(category));
}

void RequsetManagerFeedback::uploadContent(const std::string& text, const std::string& category, Block handler) {
    // These values travel as form fields, not in the address, so they are passed unescaped.
    RequsetManager::requestPostFeedBackBlock(
        std::move(handler), feedbackHost() + "/api/feedback/add",
        fnd::Json{{"content", text}, {"uuid", QVAccount::sharedInstance().udid()}, {"type", "2"}, {"category", category}});
}

void RequsetManagerFeedback::uploadImgs(const std::vector<gfx::Image>& images, const std::string& category,
                                        Block handler) {
    const std::string url = feedbackHost() + "/api/feedback/uploadimg?uuid=" + deviceId() +
                            "&type=2&category=" + stringByURLEncode(category);
    // The handler is copied for each request, not moved, because every picture needs its own:
    // three pictures lead to three calls. With an empty list nothing is sent and the handler is
    // never called.
    for (const auto& image : images)
        RequsetManager::requestUploadMultiImageBlock(handler, url, fnd::Json::object(), {image});
}

// The device id is not added here, so the params must already hold every field the report needs.
void RequsetManagerFeedback::postFeedbackUserInfoWithParams(const fnd::Json& params, const std::string&,
                                                            Block block) {
    RequsetManager::requestPostFeedBackBlock(std::move(block), feedbackHost() + "/api/feedback/userinfo", params);
}

void RequsetManagerFeedback::sendFeedbackUserExistWithRequestFeedback(Block block, const std::string&) {
    RequsetManager::requestFeedBackBlock(std::move(block),
                                         feedbackHost() + "/api/feedback/userexist?uuid=" + deviceId() + "&type=2");
}
