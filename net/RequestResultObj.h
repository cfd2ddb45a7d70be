#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/net/UrlResponse.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The outcome of one request of the request layers, handed to the caller's callback on the
// main thread. flag 1: the transfer completed (whatever the HTTP status); 2: it failed.
class RequestResultObj {
public:
    static std::shared_ptr<RequestResultObj> create(std::int64_t flag, std::optional<fnd::Json> data,
                                                    std::optional<fnd::Error> error, std::string url,
                                                    bool allURLFinish, std::optional<std::string> jsonStr,
                                                    std::optional<fnd::UrlResponse> httpURLResponse,
                                                    std::optional<std::string> jsonData);
    // The no-parameter GET also carries the response's header fields.
    static std::shared_ptr<RequestResultObj> create(std::int64_t flag, std::optional<fnd::Json> data,
                                                    std::optional<fnd::Error> error, std::string url,
                                                    bool allURLFinish, std::optional<std::string> jsonStr,
                                                    std::optional<std::string> jsonData,
                                                    std::optional<fnd::UrlResponse> httpURLResponse,
                                                    std::optional<fnd::Json> allHeaderFields);

    bool allURLFinish = false;
    std::int64_t flag = 0;
    std::optional<fnd::Json> data;
    std::optional<fnd::Error> error;
    std::string url;
    std::optional<std::string> jsonStr;
    std::optional<std::string> jsonData;
    std::optional<fnd::UrlResponse> httpURLResponse;
    std::optional<fnd::Json> allHeaderFields;
};

using RequestResultPtr = std::shared_ptr<RequestResultObj>;
