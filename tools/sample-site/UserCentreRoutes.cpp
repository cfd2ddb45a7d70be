/*
 * Serves the sign-in, binding and phone steps without storing accounts or sessions. Each handler
 * reads its parameters, answers the first failed check and returns, and otherwise replies with
 * success; the sign-in and binding handlers set the cookies before that. The auth token carries
 * the user name itself, so nameOfAuthToken can recover it from the text alone. The phone request
 * and the phone bind are likewise independent: the second does not look for an earlier first.
 */
#include "UserCentreRoutes.h"

#include "SiteHosts.h"
#include "SiteSigning.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <ctime>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kQQAuthorizeHost = "qqconnect.quorvex.test";
constexpr const char* kCookieDomain = ".qv.quorvex.test";
// Written by authTokenOfName and required by nameOfAuthToken; after a change, tokens already held
// in cookies no longer yield a name.
constexpr const char* kTokenPrefix = "qvauth-";
constexpr const char* kTestAccountAvatar = "http://img.qvcdn.quorvex.test/avatar/kantai-laozhang.png";
constexpr const char* kTestAccountOpenId = "9F3B2C7A1E5D4B8A0C6F2E9D1A7B3C5E";

// Writes the high half of a byte first, so 0x4a becomes "4a". The digits must stay lower-case,
// because nameOfAuthToken refuses others.
std::string hexOf(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

std::string param(const httplib::Request& request, const char* name) { return requestParam(request, name); }

// Works on bytes, not characters: "看" is three bytes in UTF-8 and becomes "%E7%9C%8B". The loop
// variable is unsigned because std::isalnum is undefined for negative values.
std::string escaped(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for "%", two hex digits and the closing NUL.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        }
    }
    return out;
}

// Formats the time 365 days from now in UTC, as the literal "GMT" at the end demands.
std::string cookieExpiry() {
    const std::time_t inAYear = std::time(nullptr) + 365 * 24 * 3600;
    std::tm utc{};
    gmtime_r(&inAYear, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

// The values are escaped because a ";" in a name would end the cookie value early; the token needs
// no escaping, being the prefix and hex digits. An empty avatar or openid still sends its cookie,
// with an empty value that replaces an earlier one.
void setSignInCookies(httplib::Response& response, const std::string& name, const std::string& avatar,
                      const std::string& openId) {
    const std::string tail = std::string("; Domain=") + kCookieDomain + "; Path=/; Expires=" + cookieExpiry();
    // In httplib set_header adds a header and does not replace one of the same name, so all four
    // Set-Cookie lines reach the client.
    response.set_header("Set-Cookie", std::string("Example_auth=") + authTokenOfName(name) + tail);
    response.set_header("Set-Cookie", "bbs_username=" + escaped(name) + tail);
    response.set_header("Set-Cookie", "figureurl=" + escaped(avatar) + tail);
    response.set_header("Set-Cookie", "openid=" + escaped(openId) + tail);
}

void refuseUserCentre(httplib::Response& response, const std::string& info) {
    replyJson(response, Json{{"status", "error"}, {"info", info}}.dump());
}

// Callers join the fields in the order the client hashed them, with the salt at its place in the
// middle. The digest is compared exactly, so letter case counts, and an absent `chk` is refused
// before hashing.
bool signedWith(const std::string& chk, const std::string& text) { return !chk.empty() && chk == siteMd5Hex(text); }

// ---- QQ ----

void answerUserCentreAuthorize(const httplib::Request& request, httplib::Response& response) {
    const std::string redirect = param(request, "redirect_uri");
    if (redirect.rfind("http", 0) != 0) {
        response.status = 400;
        response.set_content("<html><body>redirect_uri 无效</body></html>", "text/html; charset=utf-8");
        return;
    }
    // A redirect that already has a query is continued with "&": "/cb?x=1" becomes
    // "/cb?x=1&code=…", while "/cb" gets "?code=…".
    const char joiner = redirect.find('?') == std::string::npos ? '?' : '&';
    response.status = 302;
    response.set_header("Location",
                        redirect + joiner + "code=qv-sample-code&state=" + escaped(param(request, "state")));
}

void answerOAuth(const httplib::Request& request, httplib::Response& response) {
    // The failure is a readable page with status 200, not a JSON refusal as in the handlers below.
    // Either value being absent or empty leads here, and no cookie is set.
    if (param(request, "code").empty() || param(request, "udid").empty()) {
        response.status = 200;
        response.set_content("<html><body>授权失败，请返回重试</body></html>", "text/html; charset=utf-8");
        return;
    }
    setSignInCookies(response, kTestAccountName, kTestAccountAvatar, kTestAccountOpenId);
    replyJson(response, Json{{"status", "success"},
                             {"bbs_username", escaped(kTestAccountName)},
                             {"figureurl", escaped(kTestAccountAvatar)},
                             {"openid", escaped(kTestAccountOpenId)},
                             {"act", ""},
                             {"title", "欢迎来到看台"}}
                            .dump());
}

// ---- Binding and nickname sign-in ----

void answerBinding(const httplib::Request& request, httplib::Response& response) {
    const std::string act = param(request, "act");
    const std::string name = param(request, "username");
    const std::string udid = param(request, "udid");
    const std::string time = param(request, "time");
    // The act is checked first, then the signature, then the name, so an empty name gets its own
    // message only when the request is correctly signed. An absent time counts as "" in the signed
    // text.
    if (act != "bind" && act != "updateusername") return refuseUserCentre(response, "未知操作");
    if (!signedWith(param(request, "chk"), name + udid + clientServiceKey("bindingSalt") + time))
        return refuseUserCentre(response, "校验失败，请重新登录");
    if (name.empty()) return refuseUserCentre(response, "昵称不能为空");
    setSignInCookies(response, name, param(request, "pic"), param(request, "openid"));
    if (act == "bind") {
        replyJson(response, Json{{"status", "success"}, {"title", "欢迎来到看台"}, {"act", ""}}.dump());
    } else {
        replyJson(response, Json{{"status", "success"}, {"username", name}, {"info", "昵称修改成功"}}.dump());
    }
}

void answerSignin(const httplib::Request& request, httplib::Response& response) {
    const std::string name = param(request, "username");
    // `udid` wins whenever it is present, even if empty: "udid=&uuid=abc" is refused for a missing
    // device, while "uuid=abc" alone passes.
    const std::string device = request.has_param("udid") ? param(request, "udid") : param(request, "uuid");
    if (device.empty()) return refuseUserCentre(response, "缺少设备号");
    if (name.empty()) return refuseUserCentre(response, "昵称不能为空");
    // This request brings no picture or openid, so those two cookies are sent empty and clear the
    // values of an earlier sign-in.
    setSignInCookies(response, name, "", "");
    replyJson(response, Json{{"status", "success"}, {"info", "登录成功"}}.dump());
}

// ---- Phone binding ----

bool isPhoneNumber(const std::string& phone) {
    // The length test comes first, so the first character is read only from a text of 11 bytes.
    return phone.size() == 11 && phone[0] == '1' && phone.find_first_not_of("0123456789") == std::string::npos;
}

void answerPhoneRequest(const httplib::Request& request, httplib::Response& response) {
    const std::string phone = param(request, "phone_no");
    // The signature covers the number as sent, before its format is looked at; a malformed number
    // with a wrong `chk` therefore gets the signature message.
    if (!signedWith(param(request, "chk"),
                    phone + param(request, "udid") + clientServiceKey("phoneSalt") + param(request, "time")))
        return refuseUserCentre(response, "校验失败");
    if (!isPhoneNumber(phone)) return refuseUserCentre(response, "手机号码格式不正确");
    replyJson(response, Json{{"status", "success"}, {"info", "验证码已发送"}}.dump());
}

void answerPhoneBind(const httplib::Request& request, httplib::Response& response) {
    const std::string code = param(request, "vcode");
    // Here the signed text starts with the SMS code instead of the phone number, under the same
    // salt. A wrong code that is correctly signed passes this check and is refused by the next
    // one.
    if (!signedWith(param(request, "chk"),
                    code + param(request, "udid") + clientServiceKey("phoneSalt") + param(request, "time")))
        return refuseUserCentre(response, "校验失败");
    if (code != kSmsCode) return refuseUserCentre(response, "验证码错误，请重新输入");
    replyJson(response, Json{{"status", "success"}, {"info", "手机绑定成功"}}.dump());
}

DynamicRoute route(const char* host, const char* path, void (*reply)(const httplib::Request&, httplib::Response&)) {
    return userCentreRoute(host, path, reply);
}

}  // namespace

// Adapts a plain function to the route's handler type and drops the path parts. The lambda copies
// the function pointer, so it depends on nothing that ends with this call.
DynamicRoute userCentreRoute(const char* host, const char* path,
                             void (*reply)(const httplib::Request&, httplib::Response&)) {
    return {host,
            path,
            [reply](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
                reply(request, response);
            },
            {}};
}

std::string urlEscaped(const std::string& text) { return escaped(text); }

// Absent and empty look the same to the caller; where the difference matters, has_param must be
// asked as well, as answerSignin does.
std::string requestParam(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

std::string authTokenOfName(const std::string& name) {
    return kTokenPrefix + hexOf(reinterpret_cast<const unsigned char*>(name.data()), name.size());
}

// Reverses authTokenOfName: "qvauth-4a6f" gives "Jo". An odd number of digits or an upper-case
// digit gives "". The bare prefix gives "" too, so an empty name can't be told from a malformed
// token.
std::string nameOfAuthToken(const std::string& token) {
    const std::string prefix = kTokenPrefix;
    // The prefix test must come first: it ensures that the token is at least as long as the
    // prefix, so the unsigned subtraction can't wrap.
    if (token.rfind(prefix, 0) != 0 || (token.size() - prefix.size()) % 2 != 0) return "";
    std::string name;
    for (std::size_t i = prefix.size(); i < token.size(); i += 2) {
        const std::string pair = token.substr(i, 2);
        // With both characters known to be hex digits, std::stoi can't throw.
        if (pair.find_first_not_of("0123456789abcdef") != std::string::npos) return "";
        name += static_cast<char>(std::stoi(pair, nullptr, 16));
    }
    return name;
}

std::vector<DynamicRoute> userCentreRoutes() {
    return {route(kQQAuthorizeHost, "/oauth2.0/authorize", answerUserCentreAuthorize),
            route(kUserCentreHost, "/usercenter/oauth/index.php", answerOAuth),
            route(kUserCentreHost, "/mobile/binding.php", answerBinding),
            route(kUserCentreHost, "/mobile/signin.php", answerSignin),
            route(kUserCentreHost, "/usercenter/bind_phone/request.php", answerPhoneRequest),
            route(kUserCentreHost, "/usercenter/bind_phone/bind.php", answerPhoneBind)};
}

}  // namespace site
