/*
 * Checks that the push switch and the sound choice are kept together as one object in the user
 * defaults, and that reading the switch fills in the defaults.
 */
#include "follow/PushConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

fnd::Json stored() { return fnd::UserDefaults::standard().objectForKey(PushConfig::kSettingKey); }

TEST(PushConfig, AFreshInstallationHasPushOn) {
    // Has to run before the getter, which stores both defaults as it reads.
    EXPECT_TRUE(stored().is_null());
    EXPECT_TRUE(PushConfig::pushGetSwitchState());
    EXPECT_EQ(stored(), (fnd::Json{{"on-of", "1"}, {"sound", "1"}}));
}

TEST(PushConfig, SwitchAndSoundAreStoredAsDecimalTexts) {
    PushConfig::pushSetSwitchState(false);
    EXPECT_FALSE(PushConfig::pushGetSwitchState());
    EXPECT_EQ(stored(), (fnd::Json{{"on-of", "0"}, {"sound", "1"}}));
    PushConfig::pushSetSoundState(false);
    EXPECT_FALSE(PushConfig::pushGetSoundSetState());
    PushConfig::pushSetSwitchState(true);
    // Turning push on again leaves the sound at "0", so the switch setter must keep the other
    // entry.
    EXPECT_EQ(stored(), (fnd::Json{{"on-of", "1"}, {"sound", "0"}}));
    EXPECT_EQ(PushConfig::getPushSettingDic(), stored());
}

TEST(PushConfig, AStoredValueOfAnotherKindIsReplacedByTheDefaults) {
    fnd::UserDefaults::standard().setString("on", PushConfig::kSettingKey);
    EXPECT_TRUE(PushConfig::pushGetSwitchState());
    EXPECT_EQ(stored(), (fnd::Json{{"on-of", "1"}, {"sound", "1"}}));
}

}  // namespace
