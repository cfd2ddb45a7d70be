/*
 * Stores a reply and lets the result prototype build its objects: one from a dictionary, a list
 * from an array.
 */
#include "net/HttpClientResponse.h"

void HttpClientResponse::parserResponse(const fnd::Json& reply) {
    response = reply;
    if (!result) return;
    if (reply.is_object()) {
        result = result->resultWithDictionary(reply);
        return;
    }
    if (reply.is_array()) {
        std::vector<std::shared_ptr<HttpClientResult>> built;
        for (const auto& element : reply) {
            // Other elements are skipped, so `items` can be shorter than the array.
            if (element.is_object()) built.push_back(result->resultWithDictionary(element));
        }
        result = nullptr;
        items = built.empty() ? std::nullopt : std::make_optional(std::move(built));
        return;
    }
    result = nullptr;
}
