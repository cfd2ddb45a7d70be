/*
 * Composes the address that opens the QQ web login and recognises the pages it leads back to. The
 * redirect address, the page test and the device-id step all start from the same normalised host,
 * so their prefix comparisons agree.
 */
#include "account/QQWebAuthorization.h"

#include "core/HostTable.h"
#include "net/QVAccount.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/PercentEncoding.h"

namespace {

// The user-centre host as a plain-HTTP base, whatever scheme the host table gives it.
std::string userCenterBase() {
    std::string host = HostTable::shared().host("userCenter");
    if (const auto scheme = host.find("://"); scheme != std::string::npos) host = host.substr(scheme + 3);
    return "http://" + host;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

namespace QQWebAuthorization {

std::string oauthEndpoint() { return userCenterBase() + "/usercenter/oauth/index.php"; }

std::string authorizeURL() {
    const std::string redirect = oauthEndpoint() + "?client=ios";
    return HostTable::shared().host("qqAuthorize") +
           fnd::stringWithFormat(
               "/oauth2.0/authorize?response_type=code&client_id=%@&state=test&scope=%@&redirect_uri=%@",
               fnd::percentEscapeUrlArgument(ServiceKeys::value("qqWebClientId")),
               fnd::percentEscapeUrlArgument("get_user_info,add_share,get_info,add_t"),
               fnd::percentEscapeUrlArgument(redirect));
}

// The closing slash makes the host match as a whole, not just as the beginning of a longer name.
bool isUserCenterPage(const std::string& url) { return startsWith(url, userCenterBase() + "/"); }

std::string withDeviceId(const std::string& url) {
    if (!startsWith(url, oauthEndpoint())) return url;
    // Joined with "&", so the address must already have a query, as the redirect address does with
    // "?client=ios".
    return url + "&udid=" + fnd::percentEscapeUrlArgument(QVAccount::sharedInstance().udid());
}

}  // namespace QQWebAuthorization
