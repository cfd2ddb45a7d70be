#pragma once

#include "platform/foundation/Json.h"

#include <mutex>
#include <string>
#include <vector>

// The service's host names, read once from resources/hosts.json. A host the file does not
// name (or a missing or damaged file) reads as "", and the problem is written to the console.
class HostTable {
public:
    static HostTable& shared();

    // The value of a text entry ("mainContent", "forum", ...).
    std::string host(const std::string& name);
    // The service's own site domains ("siteDomains").
    std::vector<std::string> siteDomains();

    // Reads the file again on next use.
    void resetForTesting();

private:
    HostTable() = default;
    void loadIfNeeded();

    std::mutex mutex_;
    bool loaded_ = false;
    fnd::Json table_ = fnd::Json::object();
};
