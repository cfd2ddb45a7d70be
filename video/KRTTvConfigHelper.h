#pragma once

#include "platform/foundation/JsonFwd.h"

#include <functional>

class KRTTvUploadServerParams;

// The TV channel service: registers with the TV-channel kit, hands the kit's channel list to
// the channel server and decodes its answer (Base64 of AES-128-ECB ciphertext of JSON).
class KRTTvConfigHelper {
public:
    // Receives the decoded answer: an array of channels, or an object for a named channel, or
    // whatever JSON value the server sent; callers check the type.
    using CompletionHandler = std::function<void(const fnd::Json& answer)>;

    static KRTTvConfigHelper& sharedInstance();
    // Registers the kit with its application key (a setting); the result is only logged.
    void regsiterSDK();
    // Asks the kit for its channels, then posts them to the server. Returns at once; the
    // handler runs at most once, on the main thread, and only on success.
    void fetchTvListByParams(const KRTTvUploadServerParams& params, CompletionHandler handler);
    // The second half of the fetch: posts the fields and decodes the answer (main thread).
    void uploadToServerForParams(const KRTTvUploadServerParams& params, CompletionHandler handler);

    // The server address for the parameters: the list address without a channel name, the
    // lookup address with one.
    static std::string serverURL(const KRTTvUploadServerParams& params);
    // Base64 (line breaks and other non-alphabet characters skipped) -> AES -> JSON, top-level
    // fragments allowed. None, with the reason in `error`, when a step gives no value.
    static bool decodeAnswer(const std::string& text, fnd::Json& value, std::string& error);

private:
    KRTTvConfigHelper() = default;
};
