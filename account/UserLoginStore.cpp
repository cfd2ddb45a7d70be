/*
 * Handles the login dictionary as one whole, so changing a key means reading it, editing it and
 * writing it back, as removeLogin does.
 */
#include "account/UserLoginStore.h"

#include "core/Common.h"
#include "core/UnreadableFile.h"

fnd::Json UserLoginStore::read() {
    auto stored = readStoredDictionary(kFileName);
    // A file that was not read gives an empty dictionary, so callers can look up or add keys
    // without a check.
    return stored.wasRead() ? std::move(stored.value) : fnd::Json::object();
}

void UserLoginStore::write(const fnd::Json& store) {
    // A file that cannot be opened now keeps what it holds.
    if (!readStoredDictionary(kFileName).mayBeWritten()) return;
    Common::plistWriteDicToFile(store, kFileName);
}

std::string UserLoginStore::value(const std::string& key) {
    const auto store = read();
    const auto found = store.find(key);
    return found != store.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void UserLoginStore::removeLogin() {
    auto store = read();
    for (const char* key : {kShortTimeName, kOpenID, kOpentype, kOpenpic}) store.erase(key);
    write(store);
}
