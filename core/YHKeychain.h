#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>

// Keeps one value (a dictionary or a text) per name as a generic-password keychain item whose
// service and account are both the name; the item's data is a keyed archive of the value.
class YHKeychain {
public:
    // The query that names the item: class, service, account and accessibility.
    static fnd::Json getKeychainQuery(const std::string& service);
    // Stores the value under the name, replacing an earlier item. When the new value cannot be
    // archived or written, the earlier item stays as it was.
    static void keyChainSave(const std::string& service, const fnd::Json& data);
    // The value stored under the name; none when there is none, on a keychain error, or when
    // the item does not unarchive (written to the console).
    static std::optional<fnd::Json> keyChainLoad(const std::string& service);
    static void keyChainDelete(const std::string& service);
};
