// The sample site's user centre and QQ authorisation page: the redirect back with a code, the
// test account with its sign-in cookies, the checked binding and phone calls, and the token rule
// that tools/seed-app-folder reproduces.

#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/net/FormEncoding.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {

using nlohmann::ordered_json;

constexpr const char* kUserCentre = "http://u.qv.quorvex.test";

// Reads the file anew on each call, so the digests below follow whatever keys it holds. A name
// that is absent, or whose value is not a string, makes `get` throw, which ends the test.
std::string serviceKey(const char* name) {
    std::ifstream file(QV_RESOURCES_DIR "/service-keys.json");
    return ordered_json::parse(file)[name].get<std::string>();
}

// Parsing runs with exceptions off: an answer that is not JSON comes back as a discarded value,
// which the sign-in test uses to recognise an HTML page.
ordered_json answer(const fnd::UrlRequest& request) {
    const auto result = qvtest::load(request);
    EXPECT_FALSE(result.error);
    return ordered_json::parse(result.data, nullptr, false);
}

ordered_json userCentreGet(const std::string& pathAndQuery) {
    return answer(qvtest::requestFor(kUserCentre + pathAndQuery));
}

// The body goes out exactly as given, so the caller must already have form-encoded any value that
// needs it.
ordered_json userCentrePost(const std::string& path, const std::string& body) {
    auto request = qvtest::requestFor(kUserCentre + path);
    request.method = "POST";
    request.body = body;
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    return answer(request);
}

class UserCentreSiteTest : public ::testing::Test {
protected:
    // The environment has to be set before the first request of a test. The last argument of
    // `setenv` overwrites what an earlier test's site left there.
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

TEST_F(UserCentreSiteTest, QQSendsTheUserBackWithACodeAndTheSiteSignsTheTestAccountIn) {
    // The return address has a query of its own, so it is escaped to travel as one argument;
    // unescaped, an `&` in it would end `redirect_uri` early.
    auto request = qvtest::requestFor(
        "https://qqconnect.quorvex.test/oauth2.0/authorize?response_type=code&state=test&"
        "redirect_uri=" +
        fnd::percentEscapeUrlArgument(std::string(kUserCentre) + "/usercenter/oauth/index.php?client=ios"));
    // Following the redirect would hide the 302 and its Location, which are what is checked here.
    request.followRedirects = false;
    const auto redirect = qvtest::load(request);
    EXPECT_EQ(redirect.response.statusCode, 302);
    EXPECT_EQ(redirect.response.valueForHeader("Location").value_or(""),
              std::string(kUserCentre) + "/usercenter/oauth/index.php?client=ios&code=qv-sample-code&state=test");

    // The name arrives percent-encoded: its UTF-8 bytes E7 9C 8B, E5 8F B0 and so on are the same
    // ones that appear in lower-case hex in the token below.
    const auto user = userCentreGet("/usercenter/oauth/index.php?client=ios&code=qv-sample-code&state=test&udid=U1");
    EXPECT_EQ(user["bbs_username"], "%E7%9C%8B%E5%8F%B0%E8%80%81%E5%BC%A0");
    EXPECT_EQ(user["openid"], "9F3B2C7A1E5D4B8A0C6F2E9D1A7B3C5E");
    std::map<std::string, std::string> cookies;
    for (const auto& cookie : fnd::CookieStore::shared().cookies())
        if (cookie.domain == ".qv.quorvex.test") cookies[cookie.name] = cookie.value;
    // The token is the name in hex behind a prefix, as tools/seed-app-folder makes it.
    EXPECT_EQ(cookies["Example_auth"], "qvauth-e79c8be58fb0e88081e5bca0");
    EXPECT_EQ(cookies.size(), 4u);
    // Without a code the page says so in HTML.
    EXPECT_TRUE(userCentreGet("/usercenter/oauth/index.php?client=ios&udid=U1").is_discarded());
}

TEST_F(UserCentreSiteTest, BindingAndPhoneCallsCheckTheirSignature) {
    const std::string time = "1797127200";
    // The digest covers name, device, salt and time in this order with no separators. It takes the
    // raw name, while the body carries the form-encoded one. The action is not part of it, so one
    // `chk` serves both `bind` and `updateusername`.
    const std::string chk = fnd::md5Hex("看台老张" + std::string("U1") + serviceKey("bindingSalt") + time);
    const auto body = [&](const std::string& act, const std::string& check) {
        return "act=" + act + "&username=" + fnd::formEncodeComponent("看台老张") + "&udid=U1&time=" + time +
               "&chk=" + check + "&opentype=qq&openid=O&pic=P";
    };
    EXPECT_EQ(userCentrePost("/mobile/binding.php", body("bind", chk))["status"], "success");
    EXPECT_EQ(userCentrePost("/mobile/binding.php", body("updateusername", chk))["username"], "看台老张");
    EXPECT_EQ(userCentrePost("/mobile/binding.php", body("bind", "0"))["status"], "error");
    EXPECT_EQ(userCentrePost("/mobile/signin.php", "username=abcd&uuid=U1")["status"], "success");
    EXPECT_EQ(userCentrePost("/mobile/signin.php", "username=abcd")["status"], "error");

    // The time is kept as text so that the digest and the query hold the same characters, fraction
    // included.
    const std::string phoneTime = "1797127200.25";
    const auto phone = [&](const std::string& number) {
        return "/usercenter/bind_phone/request.php?phone_no=" + number + "&udid=U1&time=" + phoneTime +
               "&chk=" + fnd::md5Hex(number + "U1" + serviceKey("phoneSalt") + phoneTime);
    };
    EXPECT_EQ(userCentreGet(phone("13800138000"))["status"], "success");
    // The digest matches this short number, so the refusal comes from the number itself and not
    // from the signature.
    const auto wrongNumber = userCentreGet(phone("12345"));
    EXPECT_EQ(wrongNumber["status"], "error");
    EXPECT_FALSE(wrongNumber["info"].get<std::string>().empty());
    const auto bind = [&](const std::string& code) {
        return "/usercenter/bind_phone/bind.php?vcode=" + code + "&udid=U1&time=" + phoneTime +
               "&chk=" + fnd::md5Hex(code + "U1" + serviceKey("phoneSalt") + phoneTime);
    };
    // Both codes are correctly signed, which leaves the code as the only difference between
    // success and error; the last call turns this round, with the accepted code under a wrong
    // `chk`.
    EXPECT_EQ(userCentreGet(bind("246810"))["status"], "success");
    EXPECT_EQ(userCentreGet(bind("000000"))["status"], "error");
    EXPECT_EQ(userCentreGet("/usercenter/bind_phone/bind.php?vcode=246810&udid=U1&time=1&chk=0")["status"], "error");
}

}  // namespace
