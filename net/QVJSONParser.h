#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/net/Promise.h"
#include "platform/foundation/net/PromiseUrlClient.h"

// The JSON step chained on every promise-client request.
class QVJSONParser {
public:
    // Domain of the error of a failure status whose body is not JSON (code 100).
    static constexpr const char* kUndeserializableErrorDomain = "The error could not be deserialized.";

    // Success: the body parsed as JSON (null values removed from a top-level list); a body
    // that is not JSON, or an empty one, resolves with null. Failure: the error with the
    // server's JSON error object as user information (see the .cpp).
    fnd::Promise<fnd::Json> deserializePromise(const fnd::Promise<fnd::NetworkResponse>& promise) const;
};
