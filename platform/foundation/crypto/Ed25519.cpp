/*
 * Signs and verifies bytes with Ed25519 keys that arrive as Base64 text. keyOf() turns the text
 * into an OpenSSL key and refuses other key types; the public functions then set up a digest
 * context and make one signing or verifying call. Keys and contexts are created for each call and
 * freed by their owning pointers.
 */
#include "platform/foundation/crypto/Ed25519.h"

#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/crypto/CryptoLibrary.h"
#include "platform/foundation/crypto/CryptoProviders.h"

#include <memory>

namespace fnd {

namespace {

struct Ed25519KeyFree {
    void operator()(EVP_PKEY* key) const { crypto().EVP_PKEY_free(key); }
};
struct Ed25519ContextFree {
    void operator()(EVP_MD_CTX* context) const { crypto().EVP_MD_CTX_free(context); }
};
using Ed25519Key = std::unique_ptr<EVP_PKEY, Ed25519KeyFree>;
using Ed25519Context = std::unique_ptr<EVP_MD_CTX, Ed25519ContextFree>;

constexpr std::size_t kSignatureSize = 64;

// The key of a Base64 DER text, only when it is an Ed25519 key.
Ed25519Key keyOf(std::string_view base64, bool isPrivate) {
    const auto der = base64Decode(base64);
    if (!der || der->empty()) return nullptr;
    // The d2i functions advance the pointer they are given, so they get this separate one; `der`
    // has to outlive the parsing.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der->data());
    const long length = static_cast<long>(der->size());
    Ed25519Key key(isPrivate ? crypto().d2i_AutoPrivateKey(nullptr, &bytes, length)
                             : crypto().d2i_PUBKEY(nullptr, &bytes, length));
    // Other key types, such as RSA, parse successfully too, so the type needs its own check.
    // Returning null here still frees the parsed key.
    if (!key || crypto().EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
    return key;
}

}  // namespace

std::optional<std::string> ed25519SignBase64(std::string_view privateKeyBase64, std::string_view bytes) {
    ensureCryptoProviders();
    const Ed25519Key key = keyOf(privateKeyBase64, true);
    const Ed25519Context context(crypto().EVP_MD_CTX_new());
    // No digest is named because Ed25519 does its own hashing; OpenSSL expects null here.
    if (!key || !context || crypto().EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return std::nullopt;
    std::string signature(kSignatureSize, '\0');
    // Goes in as the room available and comes back as the size written.
    std::size_t length = signature.size();
    if (crypto().EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                                reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
        return std::nullopt;
    signature.resize(length);
    return base64Encode(signature);
}

bool ed25519VerifyBase64(std::string_view publicKeyBase64, std::string_view bytes, std::string_view signatureBase64) {
    ensureCryptoProviders();
    const auto signature = base64Decode(signatureBase64);
    if (!signature || signature->size() != kSignatureSize) return false;
    const Ed25519Key key = keyOf(publicKeyBase64, false);
    const Ed25519Context context(crypto().EVP_MD_CTX_new());
    if (!key || !context || crypto().EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Compared with 1 because a mismatch gives 0 and other errors may give a negative value, which
    // would count as true.
    return crypto().EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                                     signature->size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size()) == 1;
}

}  // namespace fnd
