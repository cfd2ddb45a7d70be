// A top-up that a killed run left paid but unchecked, taken up again from the history: the app
// folder keeps the store's purchased transaction, the receipt the store signed for it and the
// order's pending entry; the order's pay button completes it with that purchase, once, without a
// new payment. Before that, a push whose address is a partner shop's pay link opens the shop's
// page and pays nothing.

#include "tests/program/EndToEnd.h"
#include "platform/foundation/crypto/Ed25519.h"
#include "platform/foundation/files/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kKeptTransaction = "1000000000777001";
constexpr const char* kPackage = "com.quorvex.coins.60";

// The store's signing key, as the seeding tool copied it into the app folder.
std::string storeSigningKey(const std::filesystem::path& home) {
    std::ifstream file(home / "StoreKit" / "store.json");
    const auto store = fnd::Json::parse(file, nullptr, false);
    return store.is_object() ? store.value("receiptSigningKey", std::string()) : std::string();
}

// Seeds what a run killed between the store's purchase and the receipt reaching the order
// leaves: the purchased transaction kept unfinished, the signed receipt listing it and the
// order's pending entry without a receipt. Answers the receipt's bytes.
std::optional<std::string> seedPaidUncheckedTopUp(const std::filesystem::path& home, const std::string& orderNo) {
    // The purchase was made for the order by the signed-in user.
    const fnd::Json transactions = fnd::Json::array(
        {{{"transaction_id", kKeptTransaction}, {"product_id", kPackage}, {"quantity", 1}, {"state", "purchased"},
          {"application_username", fnd::Json::array({orderNo, "球迷小王"}).dump()},
          {"purchase_date_ms", 1797127200000}}});
    fnd::Json receipt = {{"bundle_id", "com.quorvex.client"},
                         {"in_app", fnd::Json::array({{{"product_id", kPackage},
                                                       {"transaction_id", kKeptTransaction},
                                                       {"purchase_date_ms", 1797127200000}}})}};
    const auto signature = fnd::ed25519SignBase64(storeSigningKey(home), receipt.dump());
    if (!signature) return std::nullopt;
    receipt["signature"] = *signature;
    std::ofstream(home / "StoreKit" / "transactions.json") << transactions.dump();
    std::ofstream(home / "StoreKit" / "receipt") << receipt.dump();
    const auto defaultsPath = home / "Library" / "Preferences" / "com.quorvex.client.plist";
    auto defaults = fnd::PropertyList::readDictionary(defaultsPath).value_or(fnd::Json::object());
    defaults["com.quorvex.client.payment_product"] = fnd::Json{{orderNo, ""}};
    if (!fnd::PropertyList::write(defaultsPath, defaults)) return std::nullopt;
    return receipt.dump();
}

// The site's logged requests to `path`.
std::size_t loggedCount(const qvtest::SampleSiteProcess& site, const std::string& path) {
    std::size_t count = 0;
    for (const auto& line : site.logLines()) {
        const auto entry = fnd::Json::parse(line, nullptr, false);
        count += entry.is_object() && entry.value("path", "") == path;
    }
    return count;
}

TEST(TopUpRecoveryEndToEndTest, AKeptPaidTopUpCompletesOnceWithoutANewPaymentAndAPayLinkPushPaysNothing) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = qvtest::appHome() / "top-up-recovery-home";
    const auto seed = qvtest::runProgram(e2e::siteFolder().parent_path() / "seed-app-folder",
                                         {home.string(), "--signed-in", "球迷小王", "--store"});
    ASSERT_TRUE(seed.status && *seed.status == 0) << seed.errors;
    const auto receipt = seedPaidUncheckedTopUp(home, "QV8801");
    ASSERT_TRUE(receipt);
    const auto push = qvtest::appHome() / "pay-link-push.json";
    const std::string pushTitle = "球衣节限时抢购";
    std::ofstream(push) << fnd::Json{{"aps", {{"alert", pushTitle}, {"badge", 1}, {"sound", "default"}}},
                                     {"webviewtype", "baichuan"},
                                     {"url", "tradekit://pay?item=9001"}}
                               .dump();

    // The push's banner opens the shop's page, which pays nothing; back on the schedule, the
    // history's unpaid order is completed from its pay button.
    const std::string script = e2e::scheduleReady() + e2e::waitFor({"完赛"}) + "push " + push.string() + "\n" +
                               e2e::waitFor({pushTitle}) + "tap " + e2e::quoted(pushTitle) + "\n" +
                               e2e::waitFor({"官方活动"}) + "key back\n" + e2e::waitFor({"完赛"}) + e2e::openDrawer() +
                               e2e::waitFor({"充值列表"}) + "tap \"充值列表\"\n" +
                               e2e::waitFor({"QV8801", "未支付", "完成"}) + "tap \"完成\"\n" +
                               e2e::waitFor({"充值成功"}) + "waitgone \"未支付\" 20\n";
    const auto run = e2e::runScript(site, home, "top-up-recovery-script.txt", script);
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;

    // The balance holds the package's coins once, in a new run.
    const auto coins = e2e::runScript(site, home, "top-up-recovery-coins.txt",
                                      e2e::waitFor({"完赛"}) + e2e::openDrawer() + e2e::waitFor({"我的金币"}) +
                                          "tap \"我的金币\"\n" + e2e::waitFor({"球迷小王\n金币:1060"}));
    ASSERT_TRUE(coins.status && *coins.status == 0) << coins.errors;

    EXPECT_EQ(loggedCount(site, "/api/alipay/checksign"), 1u);
    EXPECT_EQ(loggedCount(site, "/api/order/add"), 0u) << "no new order";
    EXPECT_EQ(loggedCount(site, "/api/pay"), 0u) << "the pay link paid nothing";
    // No new purchase: the receipt is the one seeded, and the kept transaction is finished.
    EXPECT_EQ(qvtest::readTextFile(home / "StoreKit" / "receipt"), *receipt);
    EXPECT_EQ(fnd::Json::parse(qvtest::readTextFile(home / "StoreKit" / "transactions.json"), nullptr, false),
              fnd::Json::array());
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
