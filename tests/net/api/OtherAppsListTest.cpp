#include "core/DataAESExtensions.h"
#include "core/SchemeItem.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/json/JsonText.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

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
    EXPECT_EQ(SchemeItem::fillTemplate(item->itemProtocol, {"7 1", "a&b=c"}),
              "playera://live?room=7%201&line=a%26b%3Dc");
    EXPECT_EQ(SchemeItem::fillTemplate("s://{{0}}/{{0}}/{{1}}", {"x"}), "s://x/x/{{1}}");

    EXPECT_FALSE(AES256DecryptWithKey(*bytes, "another key 16ch"));
    EXPECT_FALSE(AES256DecryptWithKey(bytes->substr(0, 17), ServiceKeys::value("otherAppsListKey")));
    EXPECT_EQ(AES256DecryptWithKey(*bytes, ServiceKeys::value("otherAppsListKey") + "tail"), plain);
}

TEST(OtherAppsListTest, Base64HelpersPadOrNot) {
    EXPECT_EQ(newStringInBase64FromData("abcd"), "YWJjZA");
    EXPECT_EQ(base64encode("abcd"), "YWJjZA==");
    EXPECT_EQ(base64encode(std::string_view("ab\0cd", 5)), "YWI=");
    EXPECT_EQ(newStringInBase64FromData(""), "");
    const auto sealed = AES256EncryptWithKey("payload", "short");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), 16u);
    EXPECT_EQ(AES256DecryptWithKey(*sealed, std::string("short") + std::string(11, '\0')), "payload");
}

}  // namespace
