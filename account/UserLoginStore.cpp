#include "account/UserLoginStore.h"

#include "core/Common.h"

fnd::Json UserLoginStore::read() {
    auto store = Common::plistReadDicFormFile(kFileName);
    return store && store->is_object() ? *store : fnd::Json::object();
}

void UserLoginStore::write(const fnd::Json& store) { Common::plistWriteDicToFile(store, kFileName); }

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
