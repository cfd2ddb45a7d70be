/*
 * Drives the kits without a shop: the outcome of an initialisation, a shown page or a login is
 * scripted through the ForTesting methods, and the kits' records of their calls are read back.
 * Callbacks write into local lists, and a test runs the main loop until idle before it reads them.
 * The kits are shared instances, so the expected counts of recorded calls rely on each test
 * starting with a kit that has none.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/kits/SecondTradeKit.h"
#include "platform/kits/TradeKit.h"
#include "tests/support/TestEnvironment.h"

// The error is set between the two calls and the loop runs only afterwards, yet the first call
// still reports "ok": an initialisation is not touched by an error scripted after it.
TEST(TradeKitTest, InitialisationAnswersAsScripted) {
    auto& kit = kit::TradeKit::shared();
    std::vector<std::string> outcomes;
    kit.asyncInit([&] { outcomes.push_back("ok"); },
                  [&](const fnd::Error& e) { outcomes.push_back(e.localizedDescription); });
    kit.setInitErrorForTesting(fnd::Error{"d", 1, "no network", nullptr});
    kit.asyncInit([&] { outcomes.push_back("ok"); },
                  [&](const fnd::Error& e) { outcomes.push_back(e.localizedDescription); });
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"ok", "no network"}));
}

TEST(TradeKitTest, ShownPageEndsWithTheScriptedResultOrError) {
    auto& kit = kit::TradeKit::shared();
    // With no page shown there is nothing to finish, and the kit says so by returning false.
    EXPECT_FALSE(kit.finishShowForTesting({}));
    std::vector<std::string> seen;
    // Neither a screen nor a web view is given; the call is recorded all the same and can be ended
    // by script.
    kit.show(
        nullptr, nullptr, kit::TradePage::myOrders(0, true), {2},
        [&](const kit::TradeResult& r) { seen.push_back("paid " + r.paySucceededOrders.at(0)); },
        [&](const fnd::Error& e) { seen.push_back("error " + e.localizedDescription); });
    ASSERT_EQ(kit.showCalls().size(), 1u);
    EXPECT_EQ(kit.showCalls()[0].page.kind, kit::TradePage::Kind::MyOrders);
    EXPECT_TRUE(kit.showCalls()[0].page.allOrders);
    EXPECT_EQ(kit.showCalls()[0].params.openType, 2);
    // The one shown page takes both a result and, after it, an error, and the callbacks come in
    // that order.
    EXPECT_TRUE(kit.finishShowForTesting({{"order-1"}, {}}));
    EXPECT_TRUE(kit.failShowForTesting(fnd::Error{"d", -1001, "请求超时", nullptr}));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"paid order-1", "error 请求超时"}));
    // Only the scheme counts for a return address: "tbopen123" is known from here on, "other" is
    // not.
    kit.addReturnSchemeForTesting("tbopen123");
    EXPECT_TRUE(kit.handleOpenURL("tbopen123://back"));
    EXPECT_FALSE(kit.handleOpenURL("other://back"));
}

TEST(TradeLoginKitTest, ExactlyOneCallbackRunsAndTheStateFollows) {
    auto& login = kit::TradeLoginKit::shared();
    std::vector<std::string> seen;
    login.authorize(
        nullptr, [&] { seen.push_back("ok"); }, [&](const fnd::Error&) { seen.push_back("failed"); });
    // Set after the first call, which therefore fails for want of an answer; the second succeeds
    // as "buyer".
    login.setAuthorizationAnswerForTesting("buyer");
    login.authorize(
        nullptr, [&] { seen.push_back("ok"); }, [&](const fnd::Error&) { seen.push_back("failed"); });
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"failed", "ok"}));
    EXPECT_TRUE(login.isLoggedIn());
    EXPECT_EQ(login.userNick(), "buyer");
    login.logout();
    EXPECT_FALSE(login.isLoggedIn());
    login.addLoginReturnPrefixForTesting("tbopen123://login");
    EXPECT_TRUE(login.isLoginReturnURL("tbopen123://login?x=1"));
    EXPECT_FALSE(login.isLoginReturnURL("tbopen123://pay"));
}

TEST(SecondTradeKitTest, RecordsInitialisationAndPages) {
    auto& kit = kit::SecondTradeKit::shared();
    bool ready = false;
    kit.asyncInit(
        "k", "s", [&] { ready = true; }, nullptr);
    // The page is recorded even without a source screen to open it on.
    kit.openItemDetailPage("10001", nullptr, 2, nullptr);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(ready);
    ASSERT_EQ(kit.openCalls().size(), 1u);
    EXPECT_EQ(kit.openCalls()[0].kind, kit::SecondTradeKit::OpenCall::Kind::ItemBySku);
    EXPECT_EQ(kit.openCalls()[0].value, "10001");
    EXPECT_EQ(kit.openCalls()[0].jumpType, 2);
}
