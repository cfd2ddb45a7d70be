/*
 * Exercises the shared push service through its testing hooks. Custom messages travel through the
 * notification centre and tag answers through a callback, and both wait for the main run loop, so
 * the cases check that nothing has arrived, drain the loop, then check the result. Setup, device
 * tokens and type masks are recorded for reading back at once.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/PushService.h"
#include "tests/support/TestEnvironment.h"

using kit::PushService;

TEST(PushServiceTest, CustomMessageArrivesOnTheMainLoopWithItsExtras) {
    fnd::Json seen;
    int owner = 0;
    fnd::NotificationCenter::defaultCenter().addObserver(&owner, kit::kPushCustomMessageNotification,
                                                         [&](const fnd::Notification& n) { seen = n.userInfo; });
    PushService::shared().receiveCustomMessageForTesting({{"type", "message"}, {"m_title", "hi"}}, "body");
    // Still null here: the message is queued for the main loop, not posted from inside the
    // receiving call.
    EXPECT_TRUE(seen.is_null());
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(seen.is_object());
    EXPECT_EQ(seen["extras"]["type"], "message");
    EXPECT_EQ(seen["extras"]["m_title"], "hi");
    EXPECT_EQ(seen["content"], "body");
}

TEST(PushServiceTest, TagsCallIsRecordedAndAnsweredWithTheScriptedCode) {
    auto& push = PushService::shared();
    push.setTagsResultCodeForTesting(6002);
    // The starting values of -1 and "unset" differ from the expected 6002 and "", so a callback
    // that never ran cannot pass.
    int code = -1;
    std::set<std::string> tags;
    std::string alias = "unset";
    push.setTagsAndAlias({"足球", "iOS2.0", ""}, std::nullopt,
                         [&](int c, const std::set<std::string>& t, const std::string& a) {
                             code = c;
                             tags = t;
                             alias = a;
                         });
    EXPECT_EQ(code, -1);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(code, 6002);
    // The empty tag is kept, not filtered out.
    EXPECT_EQ(tags, (std::set<std::string>{"", "iOS2.0", "足球"}));
    // The absent alias reaches the callback as an empty string, while the recorded call below
    // still tells it apart as having no value.
    EXPECT_EQ(alias, "");
    ASSERT_EQ(push.tagsCalls().size(), 1u);
    EXPECT_FALSE(push.tagsCalls()[0].alias.has_value());
}

TEST(PushServiceTest, RecordsSetupRegistrationAndBadge) {
    auto& push = PushService::shared();
    EXPECT_FALSE(push.registrationID().has_value());
    push.registerForRemoteNotificationTypes(PushService::kTypeBadge | PushService::kTypeSound |
                                            PushService::kTypeAlert);
    push.setup(fnd::Json::object(), "0123456789abcdef01234567", "App Store", true, "ABC");
    push.registerDeviceToken("token-bytes");
    push.resetBadge();
    push.setRegistrationIDForTesting("reg-1");
    // One entry per registration call: the three type flags combine into the single mask 7.
    EXPECT_EQ(push.registeredTypeMasks(), std::vector<int>{7});
    ASSERT_TRUE(push.setupCall().has_value());
    EXPECT_EQ(push.setupCall()->channel, "App Store");
    EXPECT_TRUE(push.setupCall()->production);
    EXPECT_EQ(push.deviceTokens(), std::vector<std::string>{"token-bytes"});
    EXPECT_EQ(push.badge(), 0);
    EXPECT_EQ(push.registrationID(), "reg-1");
}
