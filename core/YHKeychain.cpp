/*
 * Stores one archived value per name in the keychain. Saving archives the value and then updates
 * or adds the item; loading copies the item's data and unarchives it under the same root key.
 * Service and account are both the name in every call, so save, load and delete reach the same
 * item.
 */
#include "core/YHKeychain.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/services/Keychain.h"

namespace {

// The archive's root key, as the platform archiver names the root object.
constexpr const char* kRootKey = "root";

}  // namespace

fnd::Json YHKeychain::getKeychainQuery(const std::string& service) {
    return fnd::Json{{"kSecClass", "kSecClassGenericPassword"},
                     {"kSecAttrService", service},
                     {"kSecAttrAccount", service},
                     {"kSecAttrAccessible", "kSecAttrAccessibleAfterFirstUnlock"}};
}

void YHKeychain::keyChainSave(const std::string& service, const fnd::Json& data) {
    // The old item is replaced in place, never deleted first: a failed write keeps it.
    const auto archive = fnd::KeyedArchive::archiveValue(data, kRootKey);
    // Leaves before the keychain is touched, so a value that cannot be archived does not disturb
    // the stored one.
    if (!archive) return;
    // Adds only when the update reports that no item exists; after any other failure the old item
    // is left alone.
    if (svc::Keychain::update(service, service, *archive) == svc::KeychainStatus::itemNotFound) {
        svc::Keychain::add(service, service, *archive);
    }
}

std::optional<fnd::Json> YHKeychain::keyChainLoad(const std::string& service) {
    const auto result = svc::Keychain::copy(service, service);
    // A missing item and a keychain error look the same to the caller; neither is logged here.
    if (result.status != svc::KeychainStatus::success) return std::nullopt;
    auto value = fnd::KeyedArchive::unarchiveValue(result.data, kRootKey);
    if (!value) {
        fnd::log(fnd::stringWithFormat("Unarchive of %@ failed: %@", service, "the item is not an archive"));
    }
    return value;
}

void YHKeychain::keyChainDelete(const std::string& service) { svc::Keychain::remove(service, service); }
