// A fresh app folder whose stored files are all damaged in one way (nested too deep, a sparse
// terabyte, cut short, a folder or a FIFO in the file's place): the program starts, shows the
// tabs, ends normally, and every file's original is kept, in place or aside.

#include "tests/program/EndToEnd.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/PropertyListBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Format { propertyList, json, text };

struct StoredFile {
    const char* path;  // under the app folder
    Format format;
};

const std::vector<StoredFile> kStoredFiles = {
    {"Library/Preferences/com.quorvex.client.plist", Format::propertyList},
    {"Documents/com.quorvex.client.setting", Format::propertyList},
    {"Documents/com.quorvex.client.type", Format::propertyList},
    {"Documents/history_info.plist", Format::propertyList},
    {"Documents/downInfo.plist", Format::propertyList},
    {"Documents/com.quorvex.client.collectType", Format::propertyList},
    {"Documents/com.quorvex.client.userInfo", Format::propertyList},
    {"Library/Keychains/keychain.plist", Format::propertyList},
    {"Library/LocalNotifications/scheduled.json", Format::json},
    {"Library/Cookies/Cookies.json", Format::json},
    {"Library/service-keys.json", Format::json},
    {"Library/AdvertisingIdentifier", Format::text},
};

std::string deepBytes(Format format) {
    return format == Format::propertyList ? qvtest::deepXmlPropertyList(200000) : qvtest::deepJson(200000);
}

std::string cutBytes(Format format) {
    switch (format) {
        case Format::propertyList: return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>com";
        case Format::json: return "{\"cookies\": [{\"name\": \"Example_au";
        case Format::text: return "E621E1F8-C36C-495A";
    }
    return {};
}

// What a planted item is, to find it again: its kind, its size and, for a small file, its bytes.
struct Original {
    fs::file_type kind = fs::file_type::none;
    std::uintmax_t size = 0;
    std::string bytes;

    static Original of(const fs::path& path) {
        Original original;
        original.kind = fs::symlink_status(path).type();
        if (original.kind != fs::file_type::regular) return original;
        original.size = fs::file_size(path);
        if (original.size < (64u << 20)) original.bytes = qvtest::readTextFile(path);
        return original;
    }
    bool operator==(const Original&) const = default;
};

// A way of damaging a file, for each format.
struct Damage {
    std::string name;
    std::function<void(const fs::path&, Format)> plant;
};

std::vector<Damage> damages() {
    std::vector<Damage> list = {
        {"deep", [](const fs::path& path, Format format) { qvtest::plantBytes(path, deepBytes(format)); }},
        {"cut", [](const fs::path& path, Format format) { qvtest::plantBytes(path, cutBytes(format)); }},
    };
    for (const auto& any : qvtest::damagesOfAnyFormat()) {
        list.push_back({any.name, [plant = any.plant](const fs::path& path, Format) { plant(path); }});
    }
    return list;
}

}  // namespace

TEST(StoredFilesEndToEndTest, AFolderOfDamagedFilesStartsAtTheTabsAndKeepsEveryOriginal) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    int round = 0;
    for (const auto& damage : damages()) {
        SCOPED_TRACE(damage.name);
        const auto home = e2e::seededHome("stored-files-" + std::to_string(round++));
        ASSERT_FALSE(::testing::Test::HasFailure());
        std::vector<Original> originals;
        for (const auto& file : kStoredFiles) {
            fs::remove_all(home / file.path);
            damage.plant(home / file.path, file.format);
            originals.push_back(Original::of(home / file.path));
        }
        const auto run = e2e::runScript(site, home, "damaged.txt", e2e::waitFor({"完赛"}));
        ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
        for (std::size_t i = 0; i < kStoredFiles.size(); ++i) {
            const fs::path path = home / kStoredFiles[i].path;
            const fs::path aside = path.string() + ".unreadable";
            SCOPED_TRACE(kStoredFiles[i].path);
            EXPECT_TRUE(Original::of(path) == originals[i] || Original::of(aside) == originals[i]);
        }
        // The preferences and the followed teams are read at every start: they are kept aside.
        for (const std::size_t readAtStart : {0u, 2u}) {
            const fs::path aside = (home / kStoredFiles[readAtStart].path).string() + ".unreadable";
            EXPECT_TRUE(Original::of(aside) == originals[readAtStart]) << kStoredFiles[readAtStart].path;
        }
    }
    EXPECT_EQ(site.stop(), 0);
}
