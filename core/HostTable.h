#pragma once

#include "platform/foundation/Json.h"

#include <mutex>
#include <string>
#include <string_view>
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
    // Whether a lower-case host is one of the site domains or below one. Asked for every
    // request: the domains are lower-cased once, when the file is read.
    bool isSiteHost(std::string_view lowercaseHost);
    // Whether a lower-case host is a site host or the host of one of the table's entries (an
    // address or a bare host name): a host the app itself names.
    bool namesHost(std::string_view lowercaseHost);

    // Reads the file again on next use.
    void resetForTesting();

private:
    HostTable() = default;
    void loadIfNeeded();
    std::vector<std::string> siteDomainsOfTable() const;
    bool isSiteHostOfTable(std::string_view lowercaseHost) const;

    std::mutex mutex_;
    bool loaded_ = false;
    fnd::Json table_ = fnd::Json::object();
    std::vector<std::string> lowercaseSiteDomains_;
    std::vector<std::string> lowercaseEntryHosts_;
};
