/*
 * Joins a value added to a header field already present onto the old one, after a comma.
 */
#include "platform/foundation/net/UrlRequest.h"

namespace fnd {

void UrlRequest::addValue(std::string_view value, std::string_view headerField) {
    if (auto existing = headers.value(headerField)) {
        headers.set(headerField, *existing + "," + std::string(value));
    } else {
        headers.set(headerField, value);
    }
}

}  // namespace fnd
