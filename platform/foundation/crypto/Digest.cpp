/*
 * Computes MD5, SHA-1 and HMAC-SHA256 in one call each and optionally spells the result as hex.
 * The plain digests share digest(), which takes the algorithm as a function pointer from the
 * loaded library.
 */
#include "platform/foundation/crypto/Digest.h"

#include "platform/foundation/crypto/CryptoLibrary.h"
#include "platform/foundation/crypto/CryptoProviders.h"
#include "platform/foundation/crypto/Hex.h"

namespace fnd {

namespace {

std::string digest(std::string_view bytes, const EVP_MD* (*algorithm)()) {
    ensureCryptoProviders();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Failure gives an empty string, which the hex forms pass on as "". Empty input is no failure:
    // its MD5 still has 16 bytes.
    if (crypto().EVP_Digest(bytes.data(), bytes.size(), out, &length, algorithm(), nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(out), length);
}

}  // namespace

std::string md5(std::string_view bytes) { return digest(bytes, crypto().EVP_md5); }

std::string sha1(std::string_view bytes) { return digest(bytes, crypto().EVP_sha1); }

std::string md5Hex(std::string_view bytes) { return hexString(md5(bytes)); }

std::string sha1Hex(std::string_view bytes) { return hexString(sha1(bytes)); }

std::string hmacSha256Hex(std::string_view key, std::string_view bytes) {
    ensureCryptoProviders();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // `length` receives the size actually written, 32 bytes for SHA-256, hence 64 digits.
    if (!crypto().HMAC(crypto().EVP_sha256(), key.data(), static_cast<int>(key.size()),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, &length))
        return {};
    return hexString(std::string_view(reinterpret_cast<const char*>(out), length));
}

}  // namespace fnd
