/*
 * Maps both outcomes of a network promise to JSON: a reply becomes its parsed body, and an error
 * gets its user information rebuilt from the body that QVHTTPClient attached.
 */
#include "net/QVJSONParser.h"

#include "core/StripNulls.h"
#include "platform/foundation/json/JsonText.h"

namespace {

constexpr long kDeserializeErrorCode = 100;

fnd::Json parseBody(const fnd::NetworkResponse& reply) {
    auto parsed = fnd::parseJson(reply.data);
    // The caller cannot tell this from a body that is the JSON text null.
    if (!parsed) return nullptr;
    if (parsed->is_array()) stripNullValues(*parsed);
    return std::move(*parsed);
}

// A failure status carries its body under "response"; its JSON becomes the user information.
fnd::Error deserializeError(const fnd::Error& error) {
    const bool hasResponse = error.userInfo.is_object() && error.userInfo.contains("response");
    // Errors raised before any reply, such as offline or bad URL, keep domain, code and text but
    // lose their user information.
    if (!hasResponse) return fnd::Error{error.domain, error.code, error.localizedDescription, nullptr};
    const fnd::Json& response = error.userInfo["response"];
    const auto data = response.is_object() ? response.find("data") : response.end();
    std::optional<fnd::Json> parsed;
    if (data != response.end() && data->is_string()) parsed = fnd::parseJson(data->get_ref<const std::string&>());
    if (!parsed) {
        return fnd::Error{QVJSONParser::kUndeserializableErrorDomain, kDeserializeErrorCode,
                          QVJSONParser::kUndeserializableErrorDomain, nullptr};
    }
    // For example, a 404 with body {"msg": "x"} arrives with code 100 and {"msg": "x"} as user
    // information.
    return fnd::Error{error.domain, error.code, error.localizedDescription, std::move(*parsed)};
}

}  // namespace

fnd::Promise<fnd::Json> QVJSONParser::deserializePromise(const fnd::Promise<fnd::NetworkResponse>& promise) const {
    return promise.then([](const fnd::NetworkResponse& reply) { return fnd::Outcome<fnd::Json>(parseBody(reply)); },
                        [](const fnd::Error& error) { return fnd::Outcome<fnd::Json>(deserializeError(error)); });
}
