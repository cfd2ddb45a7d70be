#pragma once

#include <optional>
#include <string>

namespace httplib {
struct Request;
}  // namespace httplib

namespace site {

// The MD5 digest of a text as 32 lower-case hex digits.
std::string siteMd5Hex(const std::string& text);
// The HMAC-SHA256 of a text under the key as 64 lower-case hex digits.
std::string siteHmacSha256Hex(const std::string& key, const std::string& text);
// The bytes of a Base64 text, none when it is not Base64.
std::optional<std::string> siteBase64Decoded(const std::string& text);
// Whether `signatureBase64` is the Ed25519 signature of the text under the public key (Base64 of
// its SubjectPublicKeyInfo form).
bool siteEd25519Verify(const std::string& publicKeyBase64, const std::string& text, const std::string& signatureBase64);
// A salt the client signs with, from the client's own settings file ("" when absent).
std::string clientServiceKey(const std::string& name);
// The user named by the request's "Example_auth" cookie, "" when it carries none the site issued.
std::string signedInUser(const httplib::Request& request);
// A form field or query parameter, "" when absent (defined with the user-centre routes).
std::string requestParam(const httplib::Request& request, const char* name);

}  // namespace site
