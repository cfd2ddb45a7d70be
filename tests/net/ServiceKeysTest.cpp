/*
 * Checks where ServiceKeys takes a value from: first service-keys.json in the app's library
 * folder, then the bundled entry, then the default given by the caller. The tests rewrite, damage
 * and remove that file between lookups in one process, so a lookup has to follow the file's
 * present state.
 */
#include "net/ServiceKeys.h"

#include "platform/foundation/files/AppFolders.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The temporary stream closes at the end of the statement, so the whole text is written before the
// next lookup.
void writeOverride(const std::string& text) {
    std::ofstream(fnd::AppFolders::library() / "service-keys.json", std::ios::trunc) << text;
}

}  // namespace

TEST(ServiceKeysTest, OverrideIsReadWhenWrittenChangedOrRemoved) {
    EXPECT_EQ(ServiceKeys::value("postFallbackAddress"), "fallback.quorvex.test");
    EXPECT_EQ(ServiceKeys::number("userAgentWaitSeconds", 0), 3);
    EXPECT_EQ(ServiceKeys::value("noSuchKey", "none"), "none");

    writeOverride(R"({"postFallbackAddress": "127.0.0.1:1"})");
    EXPECT_EQ(ServiceKeys::value("postFallbackAddress"), "127.0.0.1:1");
    EXPECT_EQ(ServiceKeys::number("userAgentWaitSeconds", 0), 3) << "other entries still come from the bundle";

    writeOverride(R"({"postFallbackAddress": "127.0.0.1:65000", "userAgentWaitSeconds": 0.5})");
    EXPECT_EQ(ServiceKeys::value("postFallbackAddress"), "127.0.0.1:65000");
    EXPECT_EQ(ServiceKeys::number("userAgentWaitSeconds", 0), 0.5);

    // Text that does not parse counts as no override at all: the address from the previous write
    // is gone and the bundled one is back.
    writeOverride("not json");
    EXPECT_EQ(ServiceKeys::value("postFallbackAddress"), "fallback.quorvex.test");

    std::filesystem::remove(fnd::AppFolders::library() / "service-keys.json");
    EXPECT_EQ(ServiceKeys::number("userAgentWaitSeconds", 0), 3);
}

// The app folder's file is a stored file: an item that is no such file (a sparse terabyte once
// ended the start) is set aside unread and the bundled keys serve; one nested too deep as well.
TEST(ServiceKeysTest, AnOverrideThatIsNoKeyFileIsSetAsideAndTheBundleServes) {
    const auto path = fnd::AppFolders::library() / "service-keys.json";
    const std::filesystem::path aside = path.string() + ".unreadable";
    auto damages = qvtest::damagesOfAnyFormat();
    damages.push_back({"nested too deep", [](const std::filesystem::path& at) {
                           qvtest::plantBytes(at, "{\"a\":" + qvtest::deepJson(200000) + "}");
                       }});
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Both places are cleared so that a row cannot pass on an item set aside by the row before
        // it.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(aside);
        damage.plant(path);
        // The type is read before the lookup, which moves the item away. symlink_status does not
        // follow links, so a link is compared as a link.
        const auto kind = std::filesystem::symlink_status(path).type();
        EXPECT_EQ(ServiceKeys::value("postFallbackAddress"), "fallback.quorvex.test");
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), kind);
    }
}
