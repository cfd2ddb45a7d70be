/*
 * Follows the list of other apps' URL schemes from encrypted text to the entries that AppConfig
 * holds. The text is Base64-decoded, decrypted with the key from ServiceKeys and parsed;
 * setSchemeInfoWithDic turns the dictionary into SchemeItem entries, and a lookup by name returns
 * a filled copy. An update compares the version in AppConfig with that of the stored
 * schemeApp.plist: equal versions load the file, different ones fetch the list from the main host.
 * An answer that fails at any of the tested steps leaves the file and the list as they were.
 */
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/DataAESExtensions.h"
#include "core/DeviceTypeManager.h"
#include "core/SchemeItem.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/json/JsonText.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

// The list as the server sends it: Base64 text of the AES-encrypted JSON dictionary.
std::string encryptedFixture() {
    std::ifstream in(qvtest::fixturePath("net/schemeApp.b64"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OtherAppsListTest, FixtureDecryptsWithTheConfiguredKeyIntoEntries) {
    const auto bytes = fnd::base64Decode(encryptedFixture(), fnd::Base64Decoding::ignoreUnknown);
    ASSERT_TRUE(bytes);
    const auto plain = AES256DecryptWithKey(*bytes, ServiceKeys::value("otherAppsListKey"));
    ASSERT_TRUE(plain);
    const auto list = fnd::parseJson(*plain);
    ASSERT_TRUE(list && list->is_object());
    EXPECT_EQ((*list)["version"], 3);

    const auto item = BaseObject::create<SchemeItem>((*list)["list"][0]);
    EXPECT_EQ(item->itemName, "PlayerA");
    EXPECT_EQ(item->itemParamCount, "2");
    EXPECT_EQ(item->itemTipInfo, "");
    EXPECT_EQ(item->itemSchemeHEAD, "playera://");
    // Values are percent-escaped as they are filled in, so "a&b=c" stays one value and cannot add
    // a parameter to the URL.
    EXPECT_EQ(SchemeItem::fillTemplate(item->itemProtocol, {"7 1", "a&b=c"}),
              "playera://live?room=7%201&line=a%26b%3Dc");
    // A placeholder is replaced wherever it occurs, and one without a value stays in the text.
    EXPECT_EQ(SchemeItem::fillTemplate("s://{{0}}/{{0}}/{{1}}", {"x"}), "s://x/x/{{1}}");

    EXPECT_FALSE(AES256DecryptWithKey(*bytes, "another key 16ch"));
    // 17 bytes are not a whole number of 16-byte AES blocks, so decryption gives no value.
    EXPECT_FALSE(AES256DecryptWithKey(bytes->substr(0, 17), ServiceKeys::value("otherAppsListKey")));
    // Characters past the key length in use have no effect, so the longer key decrypts to the same
    // text.
    EXPECT_EQ(AES256DecryptWithKey(*bytes, ServiceKeys::value("otherAppsListKey") + "tail"), plain);
}

TEST(OtherAppsListTest, Base64HelpersPadOrNot) {
    // This helper leaves out the "=" padding that base64encode writes.
    EXPECT_EQ(newStringInBase64FromData("abcd"), "YWJjZA");
    EXPECT_EQ(base64encode("abcd"), "YWJjZA==");
    // Encoding stops at the zero byte: YWI= is just "ab", although the view is five bytes long.
    EXPECT_EQ(base64encode(std::string_view("ab\0cd", 5)), "YWI=");
    EXPECT_EQ(newStringInBase64FromData(""), "");
    const auto sealed = AES256EncryptWithKey("payload", "short");
    ASSERT_TRUE(sealed);
    // The seven bytes of "payload" are padded to one full block of 16.
    EXPECT_EQ(sealed->size(), 16u);
    // A short key is filled up with zero bytes: 5 characters and 11 zeros make 16, and that key
    // opens the text.
    EXPECT_EQ(AES256DecryptWithKey(*sealed, std::string("short") + std::string(11, '\0')), "payload");
}

fnd::Json entry(const std::string& name, const std::string& protocol) {
    return {{"name", name}, {"protocol", protocol}, {"app_url", "https://store.quorvex.test/" + name},
            {"install_info", "install " + name}, {"tip_info", "tip"}, {"pakege_name", "pkg"}, {"param_count", 2}};
}

TEST(OtherAppsListTest, ListDictionaryLoadsEntriesAndFillsTheFirstOfAName) {
    auto& config = AppConfig::sharedManager();
    // The version may be text or a number. List items that are not dictionaries are skipped, so
    // three of these five remain.
    config.setSchemeInfoWithDic({{"version", "4"},
                                 {"list", {entry("A", "a://x/{{0}}/{{1}}"), "junk", 7, entry("A", "second://"),
                                           entry("B", "no-scheme-head")}}});
    EXPECT_EQ(config.appSchemeVersion, 4);
    ASSERT_EQ(config.appSchemeList.size(), 3u);

    const auto filled = config.getSchemeClientOpenURLWithAPPType("A", {"1", "2"});
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->itemSchemeURL, "a://x/1/2");
    EXPECT_EQ(filled->itemSchemeHEAD, "a://");
    EXPECT_EQ(filled->itemAPPURL, "https://store.quorvex.test/A");
    EXPECT_EQ(filled->itemInstallInfo, "install A");
    EXPECT_EQ(filled->itemTipInfo, "tip");
    // The copy carries only what is needed to open or offer the app; its name, template, count and
    // package fields stay empty.
    EXPECT_EQ(filled->itemName, "");
    EXPECT_EQ(filled->itemProtocol, "");
    EXPECT_EQ(filled->itemParamCount, "");
    EXPECT_EQ(filled->itemPakeageName, "");
    EXPECT_EQ(config.getSchemeClientOpenURLWithAPPType("A", {"1"})->itemSchemeURL, "a://x/1/{{1}}");
    // The template has no "://", so there is no scheme head to return. The name comparison on the
    // next line is case-sensitive.
    EXPECT_FALSE(config.getSchemeClientOpenURLWithAPPType("B", {})->itemSchemeHEAD);
    EXPECT_FALSE(config.getSchemeClientOpenURLWithAPPType("a", {"1"}));
    EXPECT_EQ(config.appSchemeList.front()->itemSchemeURL, "");  // the stored entry is untouched

    // An array in place of the dictionary is ignored and the old entries stay. A dictionary whose
    // list is not an array does take effect: its version is stored and the entries are cleared.
    config.setSchemeInfoWithDic(fnd::Json::array({entry("C", "c://")}));
    EXPECT_EQ(config.appSchemeList.size(), 3u);
    config.setSchemeInfoWithDic({{"version", 5}, {"list", "not a list"}});
    EXPECT_EQ(config.appSchemeVersion, 5);
    EXPECT_TRUE(config.appSchemeList.empty());
}

// The list request against a loopback server standing for the main host.
class OtherAppsListUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler reads the member when a request arrives, so a test can change the reply
        // after SetUp.
        server.route("POST", "/pindao/client/", [this](const auto&) { return reply; });
        AppConfig::sharedManager().setUrlDomain(server.origin());
    }

    // Runs an update and lets any request and its answer finish.
    bool update() {
        AppConfig::sharedManager().updateSchemeClientInfoToLocal();
        return qvtest::waitForLoadsToEnd();
    }

    // Declared before the server and therefore destroyed after it, so the handler does not outlive
    // the reply it reads.
    Reply reply = Reply::text(encryptedFixture());
    LoopbackServer server;
};

TEST_F(OtherAppsListUpdateTest, EqualVersionsLoadTheStoredFileWithoutARequest) {
    // A missing file counts as version 0, which equals the configured 0, so nothing is loaded or
    // requested.
    ASSERT_TRUE(update());  // no file and version 0
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(AppConfig::sharedManager().appSchemeList.empty());

    // The file holds the version as text, and "3" still compares equal to the number 3.
    Common::plistWriteDicToFile({{"version", "3"}, {"list", {entry("Stored", "s://")}}}, "schemeApp.plist");
    AppConfig::sharedManager().appSchemeVersion = 3;
    ASSERT_TRUE(update());
    EXPECT_EQ(server.requestCount(), 0u);
    ASSERT_EQ(AppConfig::sharedManager().appSchemeList.size(), 1u);
    EXPECT_EQ(AppConfig::sharedManager().appSchemeList[0]->itemName, "Stored");
}

TEST_F(OtherAppsListUpdateTest, ChangedVersionFetchesDecryptsAndStoresTheList) {
    Common::plistWriteDicToFile({{"version", 1}, {"list", fnd::Json::array()}}, "schemeApp.plist");
    AppConfig::sharedManager().appSchemeVersion = 3;
    AppConfig::sharedManager().updateSchemeClientInfoToLocal();
    // Waits for the entries themselves, because they appear only after the answer has been
    // decrypted and parsed.
    ASSERT_TRUE(qvtest::runUntil([] { return !AppConfig::sharedManager().appSchemeList.empty(); }, 10.0));

    const auto sent = server.lastRequest("/pindao/client/");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->param("_platform"), "ios");
    EXPECT_EQ(sent->param("dev"), DeviceTypeManager::getDevicePlatform());
    const auto stored = Common::plistReadDicFormFile("schemeApp.plist");
    ASSERT_TRUE(stored);
    // The stored version 1 has been replaced by the fetched one, so the next update with version 3
    // finds both equal.
    EXPECT_EQ((*stored)["version"], 3);
    EXPECT_EQ((*stored)["list"][0]["name"], "PlayerA");
    EXPECT_FALSE((*stored)["list"][0].contains("tip_info"));  // a null value is not stored
    EXPECT_EQ(AppConfig::sharedManager().appSchemeVersion, 3);
    EXPECT_EQ(AppConfig::sharedManager().appSchemeList[0]->itemName, "PlayerA");
}

TEST_F(OtherAppsListUpdateTest, BadAnswersKeepTheFileAndTheList) {
    const fnd::Json before = {{"version", 1}, {"list", {entry("Kept", "k://")}}};
    // Encrypts with the configured key, so these answers get through decryption and fail only at
    // the JSON.
    const auto sealed = [](const std::string& plain) {
        return newStringInBase64FromData(*AES256EncryptWithKey(plain, ServiceKeys::value("otherAppsListKey")));
    };
    // The answers fail at different steps: text that is not Base64, a cut-off cipher text, an
    // array instead of a dictionary, broken JSON, and an HTTP error with an empty body.
    const std::vector<Reply> answers = {Reply::text("not base64 !!"), Reply::text(encryptedFixture().substr(0, 40)),
                                        Reply::text(sealed("[1,2]")), Reply::text(sealed("{broken")),
                                        Reply::text("", 500)};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.body);
        Common::plistWriteDicToFile(before, "schemeApp.plist");
        AppConfig::sharedManager().setSchemeInfoWithDic(before);
        // Must follow setSchemeInfoWithDic, which sets the version to the file's 1. With both
        // equal no request would be sent.
        AppConfig::sharedManager().appSchemeVersion = 2;
        const auto count = server.requestCount();
        reply = answer;
        AppConfig::sharedManager().updateSchemeClientInfoToLocal();
        // A bad answer changes nothing that could be waited for, so the test waits for the request
        // to reach the server and then for its load to end.
        ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > count; }));
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        EXPECT_EQ(Common::plistReadDicFormFile("schemeApp.plist"), before);
        ASSERT_EQ(AppConfig::sharedManager().appSchemeList.size(), 1u);
        EXPECT_EQ(AppConfig::sharedManager().appSchemeList[0]->itemName, "Kept");
    }
}

}  // namespace
