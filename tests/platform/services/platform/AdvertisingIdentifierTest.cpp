#include "platform/foundation/files/AtomicFile.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/services/Carrier.h"
#include "tests/support/TestEnvironment.h"

using svc::AdvertisingIdentifier;

TEST(AdvertisingIdentifierTest, CanonicalUpperCaseAndKeptAcrossLaunches) {
    auto& ads = AdvertisingIdentifier::shared();
    const std::string first = ads.advertisingIdentifier();
    EXPECT_TRUE(AdvertisingIdentifier::isCanonical(first)) << first;
    EXPECT_EQ(ads.advertisingIdentifier(), first);
    ads.resetForTesting();
    EXPECT_EQ(ads.advertisingIdentifier(), first);
}

TEST(AdvertisingIdentifierTest, DamagedFileIsReplacedByANewIdentifier) {
    ASSERT_TRUE(fnd::AtomicFile::write(AdvertisingIdentifier::storePath(), std::string("e621e1f8-not-a-uuid")));
    const std::string made = AdvertisingIdentifier::shared().advertisingIdentifier();
    EXPECT_TRUE(AdvertisingIdentifier::isCanonical(made));
    AdvertisingIdentifier::shared().resetForTesting();
    EXPECT_EQ(AdvertisingIdentifier::shared().advertisingIdentifier(), made);
}

TEST(AdvertisingIdentifierTest, CanonicalFormTable) {
    EXPECT_TRUE(AdvertisingIdentifier::isCanonical("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
    EXPECT_FALSE(AdvertisingIdentifier::isCanonical("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
    EXPECT_FALSE(AdvertisingIdentifier::isCanonical("E621E1F8C36C495A93FC0C247A3E6E5F"));
    EXPECT_FALSE(AdvertisingIdentifier::isCanonical("E621E1F8-C36C-495A-93FC-0C247A3E6E5G"));
    EXPECT_FALSE(AdvertisingIdentifier::isCanonical(""));
}

TEST(CarrierTest, NoProviderUntilOneIsSet) {
    auto& carrier = svc::Carrier::shared();
    EXPECT_FALSE(carrier.mobileCountryCode().has_value());
    carrier.setCurrent({"中国移动", "460", "00"});
    EXPECT_EQ(carrier.mobileCountryCode(), "460");
    EXPECT_EQ(carrier.mobileNetworkCode(), "00");
    carrier.resetForTesting();
    EXPECT_EQ(carrier.current(), svc::Carrier::Info{});
}
