/*
 * Checks that the advertising identifier has one strict text form, survives a restart through its
 * stored file, and copes with whatever is found in that file's place; a last case covers the
 * carrier codes. The cases share one process-wide object, and resetForTesting() stands for a new
 * launch, so the next request has to go back to the file. A case that plants something at the
 * store path therefore resets first or relies on nothing having been read yet.
 */
#include "platform/foundation/files/AtomicFile.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/services/Carrier.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

using svc::AdvertisingIdentifier;

TEST(AdvertisingIdentifierTest, CanonicalUpperCaseAndKeptAcrossLaunches) {
    auto& ads = AdvertisingIdentifier::shared();
    const std::string first = ads.advertisingIdentifier();
    EXPECT_TRUE(AdvertisingIdentifier::isCanonical(first)) << first;
    EXPECT_EQ(ads.advertisingIdentifier(), first);
    // After the reset an equal value can come only from what the first request stored.
    ads.resetForTesting();
    EXPECT_EQ(ads.advertisingIdentifier(), first);
}

TEST(AdvertisingIdentifierTest, DamagedFileIsReplacedByANewIdentifier) {
    ASSERT_TRUE(fnd::AtomicFile::write(AdvertisingIdentifier::storePath(), std::string("e621e1f8-not-a-uuid")));
    const std::string made = AdvertisingIdentifier::shared().advertisingIdentifier();
    EXPECT_TRUE(AdvertisingIdentifier::isCanonical(made));
    // The second read shows that the replacement was written to the file, not just held in memory.
    AdvertisingIdentifier::shared().resetForTesting();
    EXPECT_EQ(AdvertisingIdentifier::shared().advertisingIdentifier(), made);
}

// Items that are no identifier file are set aside unread (a sparse terabyte once ended the start);
// a file that cannot be opened now keeps its place, and the run goes on with an identifier of its
// own.
TEST(AdvertisingIdentifierTest, AnItemInTheFilesPlaceIsSetAsideAndAnUnopenableFileKept) {
    const auto path = AdvertisingIdentifier::storePath();
    const std::filesystem::path aside = path.string() + ".unreadable";
    for (const auto& damage : qvtest::damagesOfAnyFormat()) {
        SCOPED_TRACE(damage.name);
        // The reset comes before the planting, so that the request below meets the planted item
        // and not a remembered identifier.
        AdvertisingIdentifier::shared().resetForTesting();
        std::filesystem::remove_all(path);
        // An item set aside in the round before would otherwise still be there for the type check.
        std::filesystem::remove_all(aside);
        damage.plant(path);
        // symlink_status does not follow links, so a planted link is compared as a link. The type
        // is noted before the request moves the item.
        const auto kind = std::filesystem::symlink_status(path).type();
        EXPECT_TRUE(AdvertisingIdentifier::isCanonical(AdvertisingIdentifier::shared().advertisingIdentifier()));
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), kind);
    }
    AdvertisingIdentifier::shared().resetForTesting();
    std::filesystem::remove_all(path);
    // The link's target does not exist, so opening the path fails while the path itself is taken.
    std::filesystem::create_symlink(path.parent_path() / "elsewhere", path);
    EXPECT_TRUE(AdvertisingIdentifier::isCanonical(AdvertisingIdentifier::shared().advertisingIdentifier()));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    // Writing through the link would have created its target.
    EXPECT_FALSE(std::filesystem::exists(path.parent_path() / "elsewhere"));
}

// The accepted form is upper-case hex in hyphened groups of 8, 4, 4, 4 and 12. The refused ones
// are in turn lower case, without hyphens, ending in G, which is no hex digit, and empty.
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
    // The codes are compared as text, so the network code "00" keeps both zeros.
    EXPECT_EQ(carrier.mobileCountryCode(), "460");
    EXPECT_EQ(carrier.mobileNetworkCode(), "00");
    carrier.resetForTesting();
    EXPECT_EQ(carrier.current(), svc::Carrier::Info{});
}
