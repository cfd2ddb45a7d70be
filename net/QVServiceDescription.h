#pragma once

#include "platform/foundation/Json.h"

#include <string>

// What the promise client adds to requests: custom headers (kept, not applied) and the
// default query parameters appended to every query or form text.
class QVServiceDescription {
public:
    QVServiceDescription() = default;
    // Takes copies of the dictionary's "headers" and "queryParams" dictionaries.
    static QVServiceDescription initWithDictionary(const fnd::Json& dictionary);

    std::string baseURL;
    const fnd::Json& customHeaders() const { return mutableCustomHeaders; }
    const fnd::Json& customQueryParams() const { return mutableCustomQueryParams; }

    void addCustomHeader(const std::string& value, const std::string& key) { mutableCustomHeaders[key] = value; }
    void removeHeaderForKey(const std::string& key) { mutableCustomHeaders.erase(key); }
    void addCustomQueryParam(const std::string& value, const std::string& key) { mutableCustomQueryParams[key] = value; }
    void removeQueryParamForKey(const std::string& key) { mutableCustomQueryParams.erase(key); }

    fnd::Json mutableCustomHeaders = fnd::Json::object();
    fnd::Json mutableCustomQueryParams = fnd::Json::object();
};
