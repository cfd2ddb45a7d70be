#pragma once

#include "net/RequestResultObj.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <memory>
#include <string>
#include <vector>

namespace nettest {

// Collects the results handed to a request callback.
struct Results {
    std::shared_ptr<std::vector<RequestResultPtr>> list = std::make_shared<std::vector<RequestResultPtr>>();
    auto block() const {
        return [list = list](const RequestResultPtr& result) { list->push_back(result); };
    }
    bool waitFor(std::size_t count) const {
        return qvtest::runUntil([&] { return list->size() >= count; }, 30.0);
    }
    const RequestResultObj& at(std::size_t i) const { return *list->at(i); }
    std::size_t size() const { return list->size(); }
};

// A loopback URL on which nothing listens.
std::string closedPortUrl(const std::string& path);
// Writes the app folder's service-keys.json with these entries.
void setServiceKeys(const std::string& jsonObject);

}  // namespace nettest
