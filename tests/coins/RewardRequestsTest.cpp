// The signed tipping requests: the signing strings and signatures of the five calls (MD5 values
// taken from `openssl dgst -md5` of the strings), fresh public keys, and what the server reads.

#include "coins/QVAPIHelperReward.h"
#include "core/AppConfig.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/AppFolders.h"
#include "tests/coins/CoinsTestSupport.h"

#include <fstream>
#include <functional>
#include <regex>

namespace {

using coinstest::Json;

// Known to the tests in full, so they can rebuild the signed string and check that the value does
// not appear in a request body.
constexpr const char* kSigningValue = "0123456789ABCDEF0123456789ABCDEF01234567";

// Looks at requests from the server's side: what arrived, not what the client meant to send.
class RewardRequestsTest : public coinstest::CoinsTest {
protected:
    // Each of the five calls gets a plain success with null data, since the tests here read the
    // requests and not the answers.
    void SetUp() override {
        CoinsTest::SetUp();
        // The test's own signing value, overriding the bundled one from the app folder.
        std::ofstream(fnd::AppFolders::library() / "service-keys.json") << Json{{"rewardSigningKey", kSigningValue}}.dump();
        AppConfig::sharedManager().encourage = {{"enable", "enable"}, {"domain", "coin.qv.quorvex.test"}};
        for (const char* path : {"/api/user/rewardlist", "/api/user/reward", "/api/reward/list", "/api/reward/downmore",
                                 "/api/reward/detail"})
            plain.route("POST", path, [](const auto&) { return qvtest::Reply::json(Json{{"status", true}, {"data", nullptr}}.dump()); });
    }
    // The tipping requests the server received (the shell's own statistics go there too).
    std::vector<qvtest::ReceivedRequest> tippingRequests() const {
        // `rfind(prefix, 0) == 0` tests whether the path starts with the prefix. The result is a
        // copy, so requests that come later do not change it.
        std::vector<qvtest::ReceivedRequest> found;
        for (const auto& request : plain.requests())
            if (request.path.rfind("/api/user/", 0) == 0 || request.path.rfind("/api/reward/", 0) == 0) found.push_back(request);
        return found;
    }
    // Makes one call, drives it to its end and returns the request it caused.
    qvtest::ReceivedRequest send(const std::function<fnd::Promise<Json>(QVAPIHelper&)>& call) {
        // Counted before the call, so that exactly one new request can be expected whatever went
        // before.
        const std::size_t before = tippingRequests().size();
        const auto promise = call(QVAPIHelper::sharedInstance());
        EXPECT_TRUE(settled(promise));
        const auto received = tippingRequests();
        EXPECT_EQ(received.size(), before + 1);
        // An empty request when nothing came lets the caller's own checks fail, where `back()` on
        // an empty list would be undefined. A gtest ASSERT cannot be used in a function that
        // returns a value.
        return received.empty() ? qvtest::ReceivedRequest{} : received.back();
    }
};

// Every case sends a different set of fields, and each signature also covers the private pair,
// which takes its place among them by key.
TEST_F(RewardRequestsTest, EachCallSignsItsPairsInKeyOrderWithThePrivatePair) {
    // A fixed public key makes the signatures constant, so they can be compared with values worked
    // out beforehand.
    QVAPIHelperReward::setPubKeyForTesting("abcdefgh01234567");
    // The function gives the whole "priKey=" pair, as it goes into the signed string, and not the
    // bare value.
    EXPECT_EQ(QVAPIHelperReward::priKey(), std::string("priKey=") + kSigningValue);
    // `fields` are the pairs expected in the body. For the plain list the signed string is the
    // public key, the private pair and then "type=2", with nothing between them.
    const struct Case {
        const char* path;
        std::function<fnd::Promise<Json>(QVAPIHelper&)> call;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* signature;
    } cases[] = {
        {"/api/user/rewardlist", [](auto& h) { return QVAPIHelperReward::fetchRewardShowDataWithMatchId(h, "77"); },
         {{"match_id", "77"}, {"type", "2"}}, "3dff663237b7ce5997a1e793107e3a2f"},
        {"/api/user/reward", [](auto& h) { return QVAPIHelperReward::fetchUserRewardWithMatchId(h, "77", "50", "qv.reward.50"); },
         {{"match_id", "77"}, {"reward_sum", "50"}, {"product_id", "qv.reward.50"}, {"type", "2"}},
         "91bb7b55e3cab41010f0de460c135b95"},
        {"/api/reward/list", [](auto& h) { return QVAPIHelperReward::fetchRewardList(h); }, {{"type", "2"}},
         "5efbca9b1d2e874e4ff1db6981c90b78"},
        {"/api/reward/downmore", [](auto& h) { return QVAPIHelperReward::fetchRewardDownMoreWithLastId(h, "7"); },
         {{"last_id", "7"}, {"type", "2"}}, "0bd46fcab5398818384e89983d2ab75c"},
        {"/api/reward/detail", [](auto& h) { return QVAPIHelperReward::fetchRewardDetailWithId(h, "r-5"); },
         {{"record_id", "r-5"}, {"type", "2"}}, "c360c978e7c96eed06e8aa90e5dd5154"},
    };
    for (const auto& c : cases) {
        const auto request = send(c.call);
        EXPECT_EQ(request.method, "POST") << c.path;
        EXPECT_EQ(request.path, c.path);
        // The server needs the public key to rebuild the string, so it travels in a header.
        EXPECT_EQ(request.header("pubkey"), "abcdefgh01234567") << c.path;
        EXPECT_EQ(request.param("signature"), c.signature) << c.path;
        for (const auto& [key, value] : c.fields) EXPECT_EQ(request.param(key), value) << c.path << " " << key;
        // The private pair and the public key stay out of the body; the signature out of the headers.
        EXPECT_EQ(request.body.find("priKey"), std::string::npos) << c.path;
        EXPECT_EQ(request.body.find(kSigningValue), std::string::npos) << c.path;
        // The check covers the header's name, so the key is not sent a second time as a field.
        EXPECT_EQ(request.body.find("pubkey"), std::string::npos) << c.path;
        EXPECT_FALSE(request.hasHeader("signature")) << c.path;
        EXPECT_EQ(request.header("Content-Type").find("json"), std::string::npos) << c.path;
        // Compares the start only, which leaves room for a port after the host name.
        EXPECT_EQ(request.header("Host").rfind("coin.qv.quorvex.test", 0), 0u) << c.path;
    }
}

// The call must fail before it reaches the network, since the server could not accept it unsigned.
TEST_F(RewardRequestsTest, WithoutASigningValueNoRequestGoesOut) {
    // Opening the stream truncates the file that SetUp wrote, so this replaces the value for the
    // calls below.
    std::ofstream(fnd::AppFolders::library() / "service-keys.json") << Json{{"rewardSigningKey", ""}}.dump();
    const auto promise = QVAPIHelperReward::fetchUserRewardWithMatchId(QVAPIHelper::sharedInstance(), "77", "50", "p1");
    ASSERT_TRUE(settled(promise));
    // The failure comes through the promise as an error with its own domain and code, so a caller
    // handles it like a failed request.
    const auto outcome = promise.outcome();
    ASSERT_FALSE(outcome->ok());
    EXPECT_EQ(outcome->error().domain, QVAPIHelperReward::kSigningErrorDomain);
    EXPECT_EQ(outcome->error().code, QVAPIHelperReward::kMissingSigningValue);
    EXPECT_FALSE(outcome->error().localizedDescription.empty());
    // The signature function itself has no result here, which is what keeps the request from being
    // built.
    EXPECT_FALSE(QVAPIHelperReward::signature("abcdefgh01234567", {{"type", "2"}}));
    // Waits for the network to fall quiet first, so that a request still on its way would be
    // counted.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_TRUE(tippingRequests().empty());
}

// The key in the header and the one in the signed string must come from the same draw, or the
// server's own signature would differ.
TEST_F(RewardRequestsTest, EveryRequestDrawsItsOwnKeyForHeaderAndSignature) {
    // Sixteen characters from the letters a to z and the digits 0 to 8; a 9 is outside the set.
    const std::regex shape("[a-z0-8]{16}");
    std::vector<std::string> keys;
    for (int round = 0; round < 2; ++round) {
        const auto request = send([](auto& h) { return QVAPIHelperReward::fetchUserRewardWithMatchId(h, "77", "50", "p1"); });
        const std::string key = request.header("pubkey");
        EXPECT_TRUE(std::regex_match(key, shape)) << key;
        // The key comes first, then the pairs in key order without separators: "priKey" sorts
        // after "match_id" and before "product_id", as "i" comes before "o".
        const std::string signing =
            key + "match_id=77priKey=" + kSigningValue + "product_id=p1reward_sum=50type=2";
        // Worked out from the key the server received, so it matches only if the header and the
        // signature share it.
        EXPECT_EQ(request.param("signature"), fnd::md5Hex(signing));
        keys.push_back(key);
    }
    // With 35 possible characters in 16 places, two equal draws are as good as impossible.
    EXPECT_NE(keys[0], keys[1]);
    // 200 draws give 3200 characters, enough to show a stray one at the edge of the range.
    for (int draw = 0; draw < 200; ++draw) EXPECT_TRUE(std::regex_match(QVAPIHelperReward::pubKey(), shape));
}

}  // namespace
