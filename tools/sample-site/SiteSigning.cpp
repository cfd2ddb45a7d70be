/*
 * Computes digests and checks signatures with OpenSSL, looks up client keys and reads the login
 * cookie. The two digest functions end in one hex helper, and the Ed25519 check first passes its
 * key and its signature through the Base64 decoder. Failures show as an empty string, no value or
 * false. The state kept between calls is the client's key table, read from its file at the first
 * lookup.
 */
#include "SiteSigning.h"

#include "UserCentreRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/x509.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace site {

namespace {

std::string hexOfDigest(const unsigned char* digest, unsigned int size) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

std::string siteMd5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    return hexOfDigest(digest, size);
}

std::string siteHmacSha256Hex(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
              text.size(), digest, &size))
        return {};
    return hexOfDigest(digest, size);
}

std::optional<std::string> siteBase64Decoded(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock also counts the bytes that '=' padding stands for, so they are cut off here.
    // "TQ==" decodes to length 3, has padding 2 and leaves the single byte "M".
    const std::size_t padding = text.size() - text.find_last_not_of('=') - 1;
    bytes.resize(static_cast<std::size_t>(length) - std::min<std::size_t>(padding, 2));
    return bytes;
}

bool siteEd25519Verify(const std::string& publicKeyBase64, const std::string& text, const std::string& signatureBase64) {
    const auto der = siteBase64Decoded(publicKeyBase64);
    const auto signature = siteBase64Decoded(signatureBase64);
    if (!der || !signature || signature->size() != 64) return false;
    // d2i_PUBKEY advances the pointer it is given, so it gets one of its own.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der->data());
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der->size())),
                                                                   EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named, and the call below takes the whole text
    // at once.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519 || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

std::string clientServiceKey(const std::string& name) {
    // Parsed once per run. A file that is absent or not valid JSON gives a discarded value, which
    // is no object, so lookups then return "".
    static const nlohmann::json keys = [] {
        std::ifstream file(QV_SAMPLE_SITE_KEYS);
        return nlohmann::json::parse(file, nullptr, false);
    }();
    return keys.is_object() && keys.contains(name) && keys[name].is_string() ? keys[name].get<std::string>() : "";
}

std::string signedInUser(const httplib::Request& request) {
    const std::string cookies = request.get_header_value("Cookie");
    const std::string key = "Example_auth=";
    for (std::size_t at = cookies.find(key); at != std::string::npos; at = cookies.find(key, at + 1)) {
        // Passes over a longer cookie name with the same ending, such as "MyExample_auth=".
        if (at != 0 && cookies[at - 1] != ' ' && cookies[at - 1] != ';') continue;
        const std::size_t start = at + key.size();
        // Without a ';' the value runs to the end of the header, as substr clamps the oversized
        // count. A token that yields no name leads on to the next match.
        const std::string name = nameOfAuthToken(cookies.substr(start, cookies.find(';', start) - start));
        if (!name.empty()) return name;
    }
    return "";
}

}  // namespace site
