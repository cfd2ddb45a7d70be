#pragma once

#include <string>

// What both QQ web login pages share: the QQ authorisation page's address and the test for
// the user centre's pages that QQ sends the user back to.
namespace QQWebAuthorization {

// The QQ OAuth 2.0 authorisation page, with the user centre's OAuth endpoint (plain HTTP,
// "client=ios") as the whole percent-encoded `redirect_uri`.
std::string authorizeURL();
// The plain-HTTP address of the user centre's OAuth endpoint.
std::string oauthEndpoint();
// True for any page of the user-centre host (plain HTTP).
bool isUserCenterPage(const std::string& url);
// The address with "&udid=" and the device id appended when it leads to the OAuth endpoint.
std::string withDeviceId(const std::string& url);

}  // namespace QQWebAuthorization
