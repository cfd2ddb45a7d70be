#pragma once

#include "platform/foundation/files/Bytes.h"

#include <filesystem>
#include <string>

namespace svc {

// Results of keychain calls, with the platform's numeric codes.
enum class KeychainStatus : int {
    success = 0,
    itemNotFound = -25300,
    duplicateItem = -25299,
    // The store could not be written, or could not be opened at all; it is left as it was.
    ioError = -36,
    // Kept for the platform's list of codes: a damaged store is set aside and started anew.
    decodeError = -26275,
    // A service or account that is not UTF-8 text (or holds a NUL character).
    badParameter = -50,
};

struct KeychainCopyResult {
    KeychainStatus status = KeychainStatus::itemNotFound;
    fnd::Bytes data;
};

// Generic-password items: bytes kept under a (service, account) pair, in one private file,
// Library/Keychains/keychain.plist under the app folder (created with mode 0600, its folder 0700).
// Every change rewrites the file atomically, so a failed write leaves every item as it was. The
// store is read by fnd::readStoredFile: a damaged one is moved aside (keychain.plist.unreadable)
// and the store starts empty; one that cannot be opened now is left as it is and every call
// reports ioError.
// Calls are serialised and may come from any thread.
class Keychain {
public:
    static KeychainStatus add(const std::string& service, const std::string& account, const fnd::Bytes& data);
    static KeychainCopyResult copy(const std::string& service, const std::string& account);
    static KeychainStatus update(const std::string& service, const std::string& account, const fnd::Bytes& data);
    static KeychainStatus remove(const std::string& service, const std::string& account);

    static std::filesystem::path storePath();
};

}  // namespace svc
