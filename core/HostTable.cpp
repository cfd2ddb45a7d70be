/*
 * Looks up host names in a JSON file from the app's resources and tells whether a given host is
 * among them. The first query reads the file and derives two lower-case lists from it; later
 * queries use what is in memory. One mutex guards the table, the lists and the loaded flag: the
 * public methods take it, and the private helpers expect it to be held already.
 */
#include "core/HostTable.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/Unicode.h"

#include <algorithm>
#include <string_view>

HostTable& HostTable::shared() {
    static HostTable table;
    return table;
}

void HostTable::loadIfNeeded() {
    if (loaded_) return;
    // Set before reading, so a missing or broken file is tried and logged once and not on every
    // query.
    loaded_ = true;
    const auto path = fnd::AppFolders::resources() / "hosts.json";
    const auto bytes = fnd::FileSystem::readFile(path);
    if (!bytes) {
        fnd::log("hosts.json is missing: every host is empty");
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    fnd::Json table = fnd::parseJson(text).value_or(fnd::Json());
    if (!table.is_object()) {
        fnd::log("hosts.json is not a JSON object: every host is empty");
        return;
    }
    // Must come before the loops, since siteDomainsOfTable reads table_.
    table_ = std::move(table);
    for (const auto& domain : siteDomainsOfTable()) lowercaseSiteDomains_.push_back(fnd::lowercased(domain));
    for (const auto& [name, value] : table_.items()) {
        if (!value.is_string()) continue;
        const std::string& text = value.get_ref<const std::string&>();
        const auto url = fnd::Url::parse(text.find("://") == std::string::npos ? "http://" + text : text);
        if (url && !url->host().empty()) lowercaseEntryHosts_.push_back(fnd::lowercased(url->host()));
    }
}

std::string HostTable::host(const std::string& name) {
    const std::lock_guard lock(mutex_);
    loadIfNeeded();
    const fnd::Json& table = table_;
    const auto found = table.find(name);
    if (found == table.end() || !found->is_string()) return "";
    return found->get<std::string>();
}

std::vector<std::string> HostTable::siteDomains() {
    const std::lock_guard lock(mutex_);
    loadIfNeeded();
    return siteDomainsOfTable();
}

std::vector<std::string> HostTable::siteDomainsOfTable() const {
    const fnd::Json& table = table_;
    std::vector<std::string> domains;
    const auto found = table.find("siteDomains");
    if (found == table.end() || !found->is_array()) return domains;
    for (const auto& domain : *found) {
        if (!domain.is_string() || domain.get_ref<const std::string&>().empty()) continue;
        domains.push_back(domain.get<std::string>());
    }
    return domains;
}

bool HostTable::isSiteHost(std::string_view lowercaseHost) {
    const std::lock_guard lock(mutex_);
    loadIfNeeded();
    return isSiteHostOfTable(lowercaseHost);
}

bool HostTable::namesHost(std::string_view lowercaseHost) {
    const std::lock_guard lock(mutex_);
    loadIfNeeded();
    // Subdomains count for site domains only; the hosts of the other entries must match exactly.
    return isSiteHostOfTable(lowercaseHost) ||
           std::find(lowercaseEntryHosts_.begin(), lowercaseEntryHosts_.end(), lowercaseHost) != lowercaseEntryHosts_.end();
}

bool HostTable::isSiteHostOfTable(std::string_view lowercaseHost) const {
    return std::any_of(lowercaseSiteDomains_.begin(), lowercaseSiteDomains_.end(), [&](const std::string& domain) {
        if (lowercaseHost == domain) return true;
        // The dot keeps "mysite.test" from matching "site.test". For "a.site.test" the index is 11
        // - 9 - 1 = 1, the dot; the size test keeps it from going below zero.
        return lowercaseHost.size() > domain.size() && lowercaseHost.ends_with(domain) &&
               lowercaseHost[lowercaseHost.size() - domain.size() - 1] == '.';
    });
}

// The lists must be emptied along with the flag, because loading appends to them and would
// otherwise leave old entries in place.
void HostTable::resetForTesting() {
    const std::lock_guard lock(mutex_);
    loaded_ = false;
    table_ = fnd::Json::object();
    lowercaseSiteDomains_.clear();
    lowercaseEntryHosts_.clear();
}
