/*
 * Exercises small services that keep or read device state: the favourite sport choice in the user
 * defaults, archived values in the keychain, model names and screen sizes, and the identifiers and
 * addresses of the device. The cases put a known state in place, by storing a value, adding a raw
 * keychain item or setting a model identifier, and then read it back through the class under test.
 * Much of that state is shared within the process, so a case that changes a global hook has to
 * undo it.
 */
#include "core/DeviceIdentity.h"
#include "core/DeviceTypeManager.h"
#include "core/InterfaceAddress.h"
#include "core/KRTOnlyCara.h"
#include "core/QVNetworkUtilities.h"
#include "core/YHKeychain.h"

#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/services/Keychain.h"
#include "platform/ui/app/Device.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using Labels = std::set<std::string>;

TEST(KRTOnlyCara, StoredChoiceAndPushLabels) {
    auto& cara = KRTOnlyCara::sharedInstance();
    // With nothing stored the choice reads as 0, the same as a stored "0". Only the select status
    // tells a user who never chose from one who chose 0.
    EXPECT_FALSE(cara.checkoutOnlyCaraSelectStatus());
    EXPECT_EQ(cara.checkoutOnlyCaraSelected(), 0);
    EXPECT_EQ(cara.checkoutOnlyCaraPushLabels(), (Labels{"篮球", "NBA"}));
    const struct {
        Json stored;
        long long choice;
        Labels labels;
    } cases[] = {{"0", 0, {"篮球", "NBA"}}, {"1", 1, {"足球"}}, {"2", 2, {"篮球", "NBA", "足球"}},
                 {"7", 7, {}},              {2, 2, {"篮球", "NBA", "足球"}}, {"", 0, {"篮球", "NBA"}}};
    // Text and number are read alike, so "2" and 2 give the same result. Empty text counts as a
    // choice and reads as 0, while the unknown "7" is returned unchanged but has no push labels.
    for (const auto& c : cases) {
        cara.userDefaults().setObject(c.stored, KRTOnlyCara::kSelectedKey);
        EXPECT_TRUE(cara.checkoutOnlyCaraSelectStatus());
        EXPECT_EQ(cara.checkoutOnlyCaraSelected(), c.choice) << c.stored.dump();
        EXPECT_EQ(cara.checkoutOnlyCaraPushLabels(), c.labels) << c.stored.dump();
    }
}

TEST(YHKeychain, SaveLoadReplaceAndDelete) {
    const Json settings = {{"com.quorvex.client.night", "0.5"}, {"list", Json::array({1, 2})}};
    EXPECT_FALSE(YHKeychain::keyChainLoad("com.quorvex.client.udid").has_value());
    YHKeychain::keyChainSave("com.quorvex.client.setting", settings);
    EXPECT_EQ(YHKeychain::keyChainLoad("com.quorvex.client.setting"), settings);
    // Saving under a name in use replaces the item, and the new value may be of another kind: here
    // text follows a dictionary.
    YHKeychain::keyChainSave("com.quorvex.client.setting", "second");
    EXPECT_EQ(YHKeychain::keyChainLoad("com.quorvex.client.setting"), Json("second"));
    YHKeychain::keyChainDelete("com.quorvex.client.setting");
    EXPECT_FALSE(YHKeychain::keyChainLoad("com.quorvex.client.setting").has_value());
    // Deleting an item that is already gone has to pass quietly; there is no result to check.
    YHKeychain::keyChainDelete("com.quorvex.client.setting");
}

TEST(YHKeychain, AFailedSaveKeepsTheOldItem) {
    YHKeychain::keyChainSave("com.quorvex.client.udid", "OLD-ID");
    // The hook makes the write step of the file replacement fail, so the save breaks off after the
    // old item already exists. The old value must still load, which means a save may not delete
    // first and write afterwards without a way back.
    fnd::AtomicFile::setFaultHookForTesting([](fnd::AtomicWriteStep step, const auto&) {
        return step == fnd::AtomicWriteStep::write;
    });
    YHKeychain::keyChainSave("com.quorvex.client.udid", "NEW-ID");
    // The hook is static and would make later saves fail as well, so it is cleared before anything
    // else is written.
    fnd::AtomicFile::setFaultHookForTesting(nullptr);
    EXPECT_EQ(YHKeychain::keyChainLoad("com.quorvex.client.udid"), Json("OLD-ID"));
    // A value that cannot be archived changes nothing either.
    YHKeychain::keyChainSave("com.quorvex.client.udid", nullptr);
    EXPECT_EQ(YHKeychain::keyChainLoad("com.quorvex.client.udid"), Json("OLD-ID"));
}

TEST(YHKeychain, AnItemThatIsNoArchiveLoadsAsNone) {
    // Adds raw bytes beneath YHKeychain, past its archiving. Service and account carry the same
    // name because that is how YHKeychain looks an item up.
    svc::Keychain::add("broken", "broken", {'n', 'o', 't'});
    // The caller only sees that there is no value; the reason goes to standard error, so the
    // output is captured to check it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(YHKeychain::keyChainLoad("broken").has_value());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unarchive of broken failed"), std::string::npos);
}

TEST(YHKeychain, QueryNamesTheItem) {
    // The one name fills both service and account, so a single string identifies an item.
    const Json query = YHKeychain::getKeychainQuery("name");
    EXPECT_EQ(query["kSecAttrService"], "name");
    EXPECT_EQ(query["kSecAttrAccount"], "name");
    EXPECT_EQ(query["kSecClass"], "kSecClassGenericPassword");
    EXPECT_EQ(query["kSecAttrAccessible"], "kSecAttrAccessibleAfterFirstUnlock");
}

TEST(DeviceTypeManager, ModelNamesAndScreenSizes) {
    const struct {
        std::string identifier;
        std::string name;
        double inches;
    } cases[] = {
        {"iPhone9,4", "iPhone 7 Plus", 5.5}, {"iPhone9,1", "iPhone 7", 4.7},   {"iPad6,3", "iPad Pro (9.7 inch)", 9.7},
        {"iPad6,8", "iPad Pro (12.9 inch)", 12.9}, {"iPad4,4", "iPad mini 2", 7.9}, {"iPad5,2", "iPad mini 4", 7.9},
        {"iPod7,1", "iPod Touch 6G", 4},     {"iPod4,1", "iPod touch 4G", 3.5}, {"iPhone8,4", "iPhone SE", 5.5},
        {"iPhone1,1", "iPhone", 5.5},        {"iPhone3,2", "iPhone 4", 3.5},   {"iPhone6,1", "iPhone 5s", 4},
        {"iPad2,1", "iPad2", 9.7},           {"AppleTV3,2", "Apple TV 3G", 5.5}, {"x86_64", "iPhone Simulator", 5.5},
        {"Quux1,1", "Quux1,1", 5.5},
    };
    // Each row sets the identifier on the shared device before reading. An identifier that is not
    // known, such as "Quux1,1", is returned as its own name and gets the default size of 5.5.
    for (const auto& c : cases) {
        ui::Device::currentDevice().setModelIdentifier(c.identifier);
        EXPECT_EQ(DeviceTypeManager::getRealDevicePlatform(), c.identifier);
        EXPECT_EQ(DeviceTypeManager::getDevicePlatform(), c.name) << c.identifier;
        EXPECT_EQ(DeviceTypeManager::deviceInch(), c.inches) << c.identifier;
    }
    EXPECT_EQ(&DeviceTypeManager::sharedManager(), &DeviceTypeManager::sharedManager());
}

TEST(DeviceIdentity, AdvertisingIdentifierIsStable) {
    const std::string identifier = stringWithIDFA();
    // The usual UUID text has 32 hex digits and 4 hyphens, 36 characters in all, with the first
    // hyphen after 8 digits at index 8.
    EXPECT_EQ(identifier.size(), 36u);
    EXPECT_EQ(identifier[8], '-');
    EXPECT_EQ(stringWithIDFA(), identifier);
}

TEST(DeviceIdentity, InterfaceAddresses) {
    EXPECT_EQ(ipv4AddressOfInterface("lo"), "127.0.0.1");
    // Failure is reported as the text "error", so callers must compare with it before using the
    // result as an address.
    EXPECT_EQ(ipv4AddressOfInterface("no-such-interface"), "error");
    // Compared with a lookup of en0 and not with a literal, so the test holds on machines with and
    // without that interface.
    EXPECT_EQ(getIPAddress(), ipv4AddressOfInterface("en0"));
    EXPECT_EQ(QVNetworkUtilities::getIPAddress(), ipv4AddressOfInterface("en0"));
}

}  // namespace
