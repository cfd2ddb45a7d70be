#pragma once

#include "platform/foundation/Json.h"

#include <string>

// The login page's store: a property list "com.quorvex.client.userInfo" in the documents
// folder, read and written whole by the stored files' reader (a missing file reads as empty, a
// damaged one is set aside and reads as empty, one that cannot be opened now is not written).
struct UserLoginStore {
    static constexpr const char* kFileName = "com.quorvex.client.userInfo";
    static constexpr const char* kShortTimeName = "com.quorvex.client.shortTimeName";
    static constexpr const char* kOpenID = "com.quorvex.client.openID";
    static constexpr const char* kOpentype = "com.quorvex.client.opentype";
    static constexpr const char* kOpenpic = "com.quorvex.client.openpic";
    static constexpr const char* kUdid = "com.quorvex.client.udid";

    static fnd::Json read();
    static void write(const fnd::Json& store);
    // The text under `key`; "" when absent or not a text.
    static std::string value(const std::string& key);
    // Drops the four keys of the signed-in user; the device id stays.
    static void removeLogin();
};
