// The sample site's top-up orders: the order history in pages with its details, and an order
// made, marked as being paid and completed by a store receipt signed with the store's private
// key, once; a receipt that the site's public key alone could make is refused.

#include "platform/foundation/Json.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/crypto/Ed25519.h"
#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/net/FormEncoding.h"
#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Json = fnd::Json;

const std::string kBase = "http://coin.qv.quorvex.test";

std::string coinSiteCookie(const std::string& name) { return "Example_auth=qvauth-" + fnd::hexString(name); }

Json answerOf(fnd::UrlRequest request, const std::string& user) {
    if (!user.empty()) request.setValue(coinSiteCookie(user), "Cookie");
    const auto result = qvtest::load(request);
    EXPECT_FALSE(result.error);
    return Json::parse(result.data, nullptr, false);
}

Json getAs(const std::string& pathAndQuery, const std::string& user) {
    return answerOf(qvtest::requestFor(kBase + pathAndQuery), user);
}

Json check(const std::string& orderNo, const std::string& sign, const std::string& user) {
    auto request = qvtest::requestFor(kBase + "/api/alipay/checksign");
    request.method = "POST";
    request.body = fnd::formEncode(Json{{"order_no", orderNo}, {"sign", sign}});
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    return answerOf(request, user);
}

// The store's private signing key (the store stand-in's description that the seeding tool
// copies; the site has only the public key).
std::string storeSigningKey() {
    std::ifstream file(std::filesystem::path(QV_SAMPLE_SITE_CONTENT_DIR).parent_path().parent_path() / "store" /
                       "store.json");
    return Json::parse(file)["receiptSigningKey"].get<std::string>();
}

// Another Ed25519 private key than the store's.
constexpr const char* kForeignSigningKey = "MC4CAQAwBQYDK2VwBCIEIIFN1bBCAXlaYVr2RDTVfda87OtiW4Y/VjB9LkuZ4CB7";

// A receipt as the store writes it, signed with `key` (the store's own by default), in Base64.
// `purchases`: product to transaction, or a list of [product, transaction] pairs in order.
std::string receipt(const Json& purchases, std::string key = "") {
    if (key.empty()) key = storeSigningKey();
    Json body = {{"bundle_id", "com.quorvex.client"}, {"in_app", Json::array()}};
    const auto add = [&body](const std::string& product, const Json& transaction) {
        body["in_app"].push_back(
            {{"product_id", product}, {"transaction_id", transaction}, {"purchase_date_ms", 1797127200000}});
    };
    if (purchases.is_array()) {
        for (const auto& pair : purchases) add(pair[0], pair[1]);
    } else {
        for (const auto& [product, transaction] : purchases.items()) add(product, transaction);
    }
    const auto signature = fnd::ed25519SignBase64(key, body.dump());
    EXPECT_TRUE(signature);
    body["signature"] = signature.value_or("");
    return fnd::base64Encode(body.dump());
}

// A receipt "signed" by whoever holds the site's file: an HMAC under the site's public key.
std::string receiptSignedWithTheSiteFile(const Json& purchases) {
    std::ifstream file(std::filesystem::path(QV_SAMPLE_SITE_CONTENT_DIR).parent_path() / "store.json");
    const std::string siteKey = Json::parse(file)["receiptPublicKey"].get<std::string>();
    Json body = {{"bundle_id", "com.quorvex.client"}, {"in_app", Json::array()}};
    for (const auto& [product, transaction] : purchases.items())
        body["in_app"].push_back(
            {{"product_id", product}, {"transaction_id", transaction}, {"purchase_date_ms", 1797127200000}});
    body["signature"] = fnd::hmacSha256Hex(siteKey, body.dump());
    return fnd::base64Encode(body.dump());
}

// A receipt of one purchase signed with the store's key, written as the store writes it, with a
// member the site does not read: `note`, JSON text, last.
std::string receiptWithNote(const std::string& product, const std::string& transaction, const std::string& note) {
    const Json purchase = {{"product_id", product}, {"transaction_id", transaction}, {"purchase_date_ms", 1797127200000}};
    const std::string body =
        R"({"bundle_id":"com.quorvex.client","in_app":[)" + purchase.dump() + R"(],"note":)" + note + "}";
    const auto signature = fnd::ed25519SignBase64(storeSigningKey(), body);
    EXPECT_TRUE(signature);
    return fnd::base64Encode(body.substr(0, body.size() - 1) + R"(,"signature":")" + signature.value_or("") + "\"}");
}

// A note nesting the receipt `levels` deep (the receipt itself is one level).
std::string nestedNote(std::size_t levels) { return std::string(levels - 1, '[') + std::string(levels - 1, ']'); }

class TopUpSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

TEST_F(TopUpSiteTest, TheOrderHistoryPagesAndDetails) {
    const std::string user = "球迷小王";
    EXPECT_EQ(getAs("/api/order/lists", "")["code"], 10000);
    const auto first = getAs("/api/order/lists", user);
    ASSERT_EQ(first["status"], true);
    const auto& rows = first["data"]["list"];
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]["order_no"], "QV8801");
    EXPECT_EQ(rows[0]["status"], "1");
    EXPECT_EQ(rows[0]["status_cn"], "未支付");
    EXPECT_EQ(rows[0]["sum"], "60");
    EXPECT_EQ(rows[0]["product_no"], "com.quorvex.coins.60");
    EXPECT_EQ(rows[1]["status_cn"], "已完成");
    const std::string lastId = first["data"]["last_id"];
    const auto more = getAs("/api/order/downmores?last_id=" + lastId, user);
    ASSERT_EQ(more["data"]["list"].size(), 1u) << "six orders in all";
    EXPECT_EQ(more["data"]["list"][0]["order_no"], "QV8796");
    const auto detail = getAs("/api/order/detail?order_no=QV8800", user);
    ASSERT_EQ(detail["status"], true);
    for (const char* caption :
         {"order_no_word", "trade_no_word", "type_word", "add_time_word", "transfer_time_word", "sum_word"})
        EXPECT_FALSE(detail["data"].value(caption, "").empty()) << caption;
    EXPECT_EQ(detail["data"]["pay_price"], "30.00元");
    EXPECT_FALSE(detail["data"].value("trade_no", "").empty());
    EXPECT_EQ(getAs("/api/order/detail?order_no=QV1", user)["status"], false);
}

TEST_F(TopUpSiteTest, AReceiptOfTheOrdersProductCompletesItOnce) {
    const std::string user = "北岸老炮";
    EXPECT_EQ(getAs("/api/order/add?user_id=u&sum=300&type=2&product_id=9", user)["status"], false);
    EXPECT_EQ(getAs("/api/order/add?user_id=u&sum=60&type=2&product_id=2", user)["status"], false);
    const auto added = getAs("/api/order/add?user_id=u&sum=300&type=2&product_id=2", user);
    ASSERT_EQ(added["status"], true) << added.dump();
    const std::string orderNo = added["data"][0]["order_no"];
    EXPECT_EQ(added["data"][0]["product_no"], "com.quorvex.coins.300");
    EXPECT_EQ(getAs("/api/order/lists", user)["data"]["list"][0]["order_no"], orderNo);
    EXPECT_EQ(getAs("/api/order/changepay?order_no=" + orderNo, user)["status"], true);
    EXPECT_EQ(getAs("/api/order/lists", user)["data"]["list"][0]["status"], "2");
    EXPECT_EQ(getAs("/api/order/changepay?order_no=QV1", user)["status"], false);
    // Forged, of another product, or not a receipt at all: refused.
    for (const auto& sign :
         {receipt({{"com.quorvex.coins.300", "1000000000000001"}}, kForeignSigningKey),
          receiptSignedWithTheSiteFile({{"com.quorvex.coins.300", "1000000000000001"}}),
          receipt({{"com.quorvex.coins.60", "1000000000000001"}}), std::string("not base64"), std::string()}) {
        const auto refused = check(orderNo, sign, user);
        EXPECT_EQ(refused["status"], false) << sign;
        EXPECT_EQ(refused["msg"], "支付凭证无效") << sign;
    }
    const std::string paid = receipt({{"com.quorvex.coins.300", "1000000000000002"}});
    const auto done = check(orderNo, paid, user);
    EXPECT_EQ(done["status"], true);
    EXPECT_EQ(done["msg"], "充值成功");
    EXPECT_EQ(getAs("/api/user/rechargelists", user)["data"]["remain_sum"], 1300);
    EXPECT_EQ(getAs("/api/order/detail?order_no=" + orderNo, user)["data"]["trade_no"], "1000000000000002");
    // Done once: asked again it credits nothing, and the receipt pays no other order.
    EXPECT_EQ(check(orderNo, paid, user)["msg"], "订单已完成");
    const std::string second =
        getAs("/api/order/add?user_id=u&sum=300&type=2&product_id=2", user)["data"][0]["order_no"];
    EXPECT_EQ(check(second, paid, user)["msg"], "支付凭证无效");
    EXPECT_EQ(getAs("/api/user/rechargelists", user)["data"]["remain_sum"], 1300);
    // The unpaid order of the history takes a receipt that also holds the used transaction.
    const auto earlier = check(
        "QV8801",
        receipt({{"com.quorvex.coins.300", "1000000000000002"}, {"com.quorvex.coins.60", "1000000000000003"}}), user);
    EXPECT_EQ(earlier["msg"], "充值成功");
    EXPECT_EQ(getAs("/api/user/rechargelists", user)["data"]["remain_sum"], 1360);
    EXPECT_EQ(check(second, receipt({{"com.quorvex.coins.300", "1000000000000004"}}), "看台老张")["msg"], "订单不存在")
        << "another user's order";
}

// A paid order whose check failed, then a second purchase of the same package: the second
// order's receipt also lists the first order's transaction, which stays for the first order.
TEST_F(TopUpSiteTest, TwoUnusedTransactionsOfOneProductCompleteTwoOrdersEachOnce) {
    const std::string user = "东看台小李";
    const long long before = getAs("/api/user/rechargelists", user)["data"]["remain_sum"];
    const auto addOrder = [&] {
        return getAs("/api/order/add?user_id=u&sum=300&type=2&product_id=2", user)["data"][0]["order_no"].get<std::string>();
    };
    const std::string first = addOrder();
    const std::string second = addOrder();
    const std::string firstReceipt = receipt(Json::array({{"com.quorvex.coins.300", "1000000000000011"}}));
    const std::string secondReceipt = receipt(Json::array(
        {{"com.quorvex.coins.300", "1000000000000011"}, {"com.quorvex.coins.300", "1000000000000012"}}));
    EXPECT_EQ(check(second, secondReceipt, user)["msg"], "充值成功");
    EXPECT_EQ(check(first, firstReceipt, user)["msg"], "充值成功");
    EXPECT_EQ(getAs("/api/order/detail?order_no=" + first, user)["data"]["trade_no"], "1000000000000011");
    EXPECT_EQ(getAs("/api/order/detail?order_no=" + second, user)["data"]["trade_no"], "1000000000000012");
    EXPECT_EQ(check(first, firstReceipt, user)["msg"], "订单已完成");
    EXPECT_EQ(check(second, secondReceipt, user)["msg"], "订单已完成");
    EXPECT_EQ(getAs("/api/user/rechargelists", user)["data"]["remain_sum"], before + 600);
}

// A receipt nested past 512 levels is refused unparsed; at the limit the store's receipt is taken.
// A nested receipt of 1 MB is refused (a form body that large does not even reach the check) and
// the site goes on answering.
TEST_F(TopUpSiteTest, AReceiptNestedTooDeepIsRefused) {
    const std::string user = "南看台阿杰";
    const std::string product = "com.quorvex.coins.60";
    const struct {
        const char* what;
        std::size_t levels;
        bool taken;
    } cases[] = {{"at the limit", 512, true}, {"past the limit", 513, false}, {"1 MB", 500000, false}};
    long long transaction = 1000000000000021;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto added = getAs("/api/order/add?user_id=u&sum=60&type=2&product_id=1", user);
        ASSERT_EQ(added["status"], true) << added.dump();
        const std::string orderNo = added["data"][0]["order_no"];
        const auto answer = check(orderNo, receiptWithNote(product, std::to_string(transaction++), nestedNote(c.levels)), user);
        EXPECT_EQ(answer.is_object() && answer["status"] == true && answer["msg"] == "充值成功", c.taken) << answer.dump();
        EXPECT_EQ(getAs("/api/order/detail?order_no=" + orderNo, user)["data"]["status"], c.taken ? "3" : "1");
    }
    EXPECT_EQ(getAs("/api/order/lists", user)["status"], true) << "the site still answers";
}

}  // namespace
