#pragma once

#include "DynamicRoutes.h"

#include <string>
#include <vector>

namespace site {

// The user centre and the QQ authorisation page. A signed-in user is known by the
// "Example_auth" token the site issued: "qvauth-" and the user name's UTF-8 bytes in lower-case
// hex, so a token the site has not seen is a new user of that name (tools/seed-app-folder makes
// such tokens). The sign-in answers set the four sign-in cookies on ".qv.quorvex.test".
// - qqAuthorize "/oauth2.0/authorize": 302 to `redirect_uri` with a `code` and the `state`.
// - "/usercenter/oauth/index.php" (with a `code` and the `udid`): the test account
//   (kTestAccountName), the sign-in cookies.
// - "/mobile/binding.php": acts "bind" and "updateusername", `chk` checked.
// - "/mobile/signin.php": a nickname account for `username` with `udid` or `uuid`.
// - "/usercenter/bind_phone/request.php" and "bind.php": `chk` checked; the SMS code is
//   kSmsCode; a refusal answers "error" with its `info`.
std::vector<DynamicRoute> userCentreRoutes();

inline constexpr const char* kTestAccountName = "看台老张";
inline constexpr const char* kSmsCode = "246810";

// A route for one host and path answered by a plain function, and a request's parameter ("" when
// absent): what the user-centre routes share.
DynamicRoute userCentreRoute(const char* host, const char* path,
                             void (*reply)(const httplib::Request&, httplib::Response&));
std::string requestParam(const httplib::Request& request, const char* name);
// The text percent-escaped for a query value (letters, digits and "-_.~" stay).
std::string urlEscaped(const std::string& text);

// The token of a user name, and the name of a token ("" for a token not made by the rule).
std::string authTokenOfName(const std::string& name);
std::string nameOfAuthToken(const std::string& token);

}  // namespace site
