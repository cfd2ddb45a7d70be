/*
 * Packs what one finished request produced into a shared result object. The longer create fills
 * everything but the header fields through the shorter one, then adds them, so a new common field
 * needs setting in one place only. Fields stay public and writable: RequsetManager changes
 * allURLFinish on a created result before handing it on.
 */
#include "net/RequestResultObj.h"

// Strings, JSON and error are taken by value and moved in; allHeaderFields stays empty on this
// path.
std::shared_ptr<RequestResultObj> RequestResultObj::create(std::int64_t flag, std::optional<fnd::Json> data,
                                                           std::optional<fnd::Error> error, std::string url,
                                                           bool allURLFinish, std::optional<std::string> jsonStr,
                                                           std::optional<fnd::UrlResponse> httpURLResponse,
                                                           std::optional<std::string> jsonData) {
    auto result = std::make_shared<RequestResultObj>();
    result->flag = flag;
    result->data = std::move(data);
    result->error = std::move(error);
    result->url = std::move(url);
    result->allURLFinish = allURLFinish;
    result->jsonStr = std::move(jsonStr);
    result->httpURLResponse = std::move(httpURLResponse);
    result->jsonData = std::move(jsonData);
    return result;
}

// jsonData and httpURLResponse stand in the opposite order to the shorter overload, so the call
// below swaps them back.
std::shared_ptr<RequestResultObj> RequestResultObj::create(std::int64_t flag, std::optional<fnd::Json> data,
                                                           std::optional<fnd::Error> error, std::string url,
                                                           bool allURLFinish, std::optional<std::string> jsonStr,
                                                           std::optional<std::string> jsonData,
                                                           std::optional<fnd::UrlResponse> httpURLResponse,
                                                           std::optional<fnd::Json> allHeaderFields) {
    auto result = create(flag, std::move(data), std::move(error), std::move(url), allURLFinish, std::move(jsonStr),
                         std::move(httpURLResponse), std::move(jsonData));
    result->allHeaderFields = std::move(allHeaderFields);
    return result;
}
