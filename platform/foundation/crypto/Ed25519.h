#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Ed25519 signatures. Keys are Base64 texts of their DER forms: the private key as PKCS #8,
// the public key as SubjectPublicKeyInfo (what `openssl genpkey -algorithm ed25519` and
// `openssl pkey -pubout` write between their PEM lines). Thread-safe.

// The 64-byte signature of the bytes in Base64; none when the key is not an Ed25519 private key.
std::optional<std::string> ed25519SignBase64(std::string_view privateKeyBase64, std::string_view bytes);

// Whether `signatureBase64` is the key's signature of the bytes (false for any malformed input).
bool ed25519VerifyBase64(std::string_view publicKeyBase64, std::string_view bytes, std::string_view signatureBase64);

}  // namespace fnd
