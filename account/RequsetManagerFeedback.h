#pragma once

#include "net/RequsetManager.h"

#include <string>
#include <vector>

namespace gfx {
class Image;
}

// The feedback service's requests (the feedback host). Each hands its block the request
// layer's result on the main thread: the parsed reply in `data`, none on failure. Every value
// put into an address is escaped; the category only travels where the service reads it.
struct RequsetManagerFeedback {
    using Block = RequsetManager::FeedBackBlock;

    // The whole conversation, older messages before `messageId`, newer ones after it ("" when
    // no message is known yet).
    static void fetchChatMessagesWithCompletionHandler(Block handler, const std::string& category);
    static void fetchChatMessagesWithOldMessageId(const std::string& messageId, const std::string& category,
                                                  Block handler);
    static void fetchChatMessagesWithLastMessageId(const std::string& messageId, const std::string& category,
                                                   Block handler);
    static void fetchAutoResponseContentWithCompletionHandler(Block handler, const std::string& category);
    // A text message (form POST).
    static void uploadContent(const std::string& text, const std::string& category, Block handler);
    // One multipart request per picture; the handler is called once per request.
    static void uploadImgs(const std::vector<gfx::Image>& images, const std::string& category, Block handler);
    // The device's contact report (form POST of the given fields; the category is not sent).
    static void postFeedbackUserInfoWithParams(const fnd::Json& params, const std::string& category, Block block);
    // Whether the service knows this device (always as this client's kind "2").
    static void sendFeedbackUserExistWithRequestFeedback(Block block, const std::string& category);

    // The address of a conversation call: the feedback host, the path, the device and the
    // escaped query values.
    static std::string conversationURL(const std::string& path, const std::string& messageId,
                                       const std::string& category);
};
