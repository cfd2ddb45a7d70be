/*
 * Encrypts and decrypts byte strings with AES and writes bytes as Base64. Both cipher directions
 * build the key with the same helper, so the same key text reverses an encryption.
 */
#include "core/DataAESExtensions.h"

#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/crypto/BlockCipher.h"

#include <algorithm>

namespace {

constexpr std::size_t kKeyLength = 16;
constexpr std::size_t kKeyBufferLength = 32;

std::string keyBytes(std::string_view key) {
    std::string buffer(kKeyBufferLength + 1, '\0');
    std::copy_n(key.begin(), std::min(key.size(), kKeyBufferLength), buffer.begin());
    // The bytes after the 16th do not take part, and a shorter key text is filled up with zeros.
    return buffer.substr(0, kKeyLength);
}

}  // namespace

std::optional<std::string> AES256DecryptWithKey(std::string_view data, std::string_view key) {
    return fnd::decryptBlocks(fnd::BlockCipher::aes128Ecb, keyBytes(key), data);
}

std::optional<std::string> AES256EncryptWithKey(std::string_view data, std::string_view key) {
    return fnd::encryptBlocks(fnd::BlockCipher::aes128Ecb, keyBytes(key), data);
}

std::string newStringInBase64FromData(std::string_view data) {
    fnd::Base64Encoding options;
    options.padding = false;
    return fnd::base64Encode(data, options);
}

std::optional<std::string> base64encode(std::string_view text) {
    // Without a zero byte, find gives npos and substr takes the whole text.
    return fnd::base64Encode(text.substr(0, text.find('\0')));
}
