// What the site's tipping requests are signed over, and that a missing key or signing value
// signs nothing.

#include "RewardSignature.h"

#include <gtest/gtest.h>

namespace {

TEST(RewardSignatureTest, TheSigningTextNeedsAPublicKeyAndASigningValue) {
    const std::map<std::string, std::string> fields{{"type", "2"}, {"match_id", "77"}};
    const struct Case {
        const char* publicKey;
        const char* signingValue;
        std::optional<std::string> text;
    } cases[] = {
        {"abcdefgh01234567", "S3CRET", std::string("abcdefgh01234567match_id=77priKey=S3CRETtype=2")},
        {"abcdefgh01234567", "", std::nullopt},
        {"", "S3CRET", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(site::rewardSigningText(c.publicKey, fields, c.signingValue), c.text)
            << "key \"" << c.publicKey << "\", value \"" << c.signingValue << "\"";
}

}  // namespace
