#pragma once

#include "net/HttpClientParam.h"

#include <memory>
#include <optional>
#include <vector>

// What a forum request answered: the parsed reply and, with a result prototype, the objects
// built from it.
class HttpClientResponse {
public:
    fnd::Json response;
    std::shared_ptr<HttpClientResult> result;
    std::optional<std::vector<std::shared_ptr<HttpClientResult>>> items;

    void parserResponse(const fnd::Json& reply);
};
