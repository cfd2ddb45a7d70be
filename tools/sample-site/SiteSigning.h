#pragma once

#include <string>

namespace httplib {
struct Request;
}  // namespace httplib

namespace site {

// The MD5 digest of a text as 32 lower-case hex digits.
std::string siteMd5Hex(const std::string& text);
// The HMAC-SHA256 of a text under the key as 64 lower-case hex digits.
std::string siteHmacSha256Hex(const std::string& key, const std::string& text);
// A salt the client signs with, from the client's own settings file ("" when absent).
std::string clientServiceKey(const std::string& name);
// The user named by the request's "Example_auth" cookie, "" when it carries none the site issued.
std::string signedInUser(const httplib::Request& request);
// A form field or query parameter, "" when absent (defined with the user-centre routes).
std::string requestParam(const httplib::Request& request, const char* name);

}  // namespace site
