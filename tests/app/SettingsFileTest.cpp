/*
 * Checks how the settings dictionary in the documents folder is loaded at start, changed key by
 * key, and recovered when its bytes are damaged, cannot be opened or give way to a keychain copy.
 * The tests put the file, the keychain or the preferences into a known state, run the start-up
 * load or a SettingsFile write, then compare the values in memory with the dictionary read back
 * from disk. Those values, the preferences and the write fault hook are shared by the whole
 * process, so a hook is taken out again before the steps that need working writes.
 */
#include "app/AppDelegate.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"

#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/YHKeychain.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/UserDefaults.h"
#include "tests/support/PropertyListBytes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <optional>

namespace {

std::string settingKey(const char* suffix) { return SettingsFile::key(suffix); }

// A file that gives no dictionary becomes JSON null here, so a test can tell it apart with
// is_object().
fnd::Json storedSettings() { return Common::plistReadDicFormFile(SettingsFile::kFileName).value_or(nullptr); }

// A dictionary's entries by key, whatever order the file keeps them in.
std::map<std::string, std::string> entriesOf(const fnd::Json& dictionary) {
    std::map<std::string, std::string> entries;
    // Null gives an empty map, so a missing file and an empty dictionary compare equal; tests that
    // must tell them apart look at the path itself.
    if (!dictionary.is_object()) return entries;
    // dump() keeps the type in the text: the string "1" becomes "1" with its quotes, while true
    // stays bare, so a value stored under the wrong type does not compare equal.
    for (const auto& [key, value] : dictionary.items()) entries[key] = value.dump();
    return entries;
}

// Stands for one program start; calling it again in a test plays the next start on the same files.
void loadSettings() { AppDelegate::create()->getDefaultSetting(); }

// Reads in binary so that kept-aside files compare byte for byte. A file that cannot be opened
// gives an empty string, which fails against the non-empty bytes expected.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// The bytes of a settings file holding `dictionary`.
std::string plistText(const fnd::Json& dictionary) {
    // Goes through the program's own writer, so the bytes have the form a real settings file has;
    // the scratch file is deleted again to leave the folder as it was.
    const std::string scratch = "settings-scratch";
    Common::plistWriteDicToFile(dictionary, scratch);
    const std::string text = bytesOf(fnd::AppFolders::documents() / scratch);
    Common::plistDeletaFileDataWithFileName(scratch);
    return text;
}

TEST(SettingsFileTest, AFreshInstallWritesOnlyThePictureAndHeadlineDefaults) {
    loadSettings();
    // The whole dictionary is compared, so a default written for one more key would fail here. The
    // value 2 of quorvex below is therefore in memory only.
    EXPECT_EQ(entriesOf(storedSettings()), entriesOf({{settingKey("showImg"), "1"}, {settingKey("topline"), "2"}}));
    const SettingValues& values = SettingValues::shared();
    EXPECT_EQ(values.quorvex, 2);
    EXPECT_EQ(values.showImg, 1);
    EXPECT_EQ(values.topline, 2);
    EXPECT_EQ(values.news, 0);
    EXPECT_FALSE(values.danmuType);
    EXPECT_EQ(nightBrightness(), 0.0f);
    EXPECT_EQ(values.quorvexPageNames.at("2"), "关注");
    // The first load leaves this mark in the preferences, outside the settings file, so it
    // survives when the settings file is replaced.
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey("com.quorvex.once-changeImageShowMode"), "YES");
}

TEST(SettingsFileTest, AWriteKeepsTheOtherKeysAndMayLeaveAMissingFileMissing) {
    using Missing = SettingsFile::Missing;
    const auto path = fnd::AppFolders::documents() / SettingsFile::kFileName;
    const auto aside = fnd::AppFolders::documents() / (std::string(SettingsFile::kFileName) + ".unreadable");
    // Cut off inside a key, so the bytes can be read but do not parse.
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>com.quorvex.client.bell";
    // Parses well, but its root is an array; this must be treated like damage, since no key can be
    // set in it.
    const std::string listRoot = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
    const struct {
        const char* what;
        std::optional<std::string> before;  // the file's bytes; none: no file
        Missing missing;
        // Both the result expected of setValue and whether the file must hold the new key
        // afterwards.
        bool written;
        bool keptAside;  // the earlier bytes are moved to "….unreadable"
    } cases[] = {
        {"missing, made", std::nullopt, Missing::Create, true, false},
        {"missing, left missing", std::nullopt, Missing::Skip, false, false},
        {"present", plistText({{settingKey("bell"), "1"}}), Missing::Skip, true, false},
        {"not a dictionary, kept aside and made anew", listRoot, Missing::Create, true, true},
        {"damaged, kept aside and made anew", damaged, Missing::Create, true, true},
        {"damaged, kept aside and left missing", damaged, Missing::Skip, false, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        std::filesystem::remove(path);
        // An aside file left by the row before would satisfy the exists check below without
        // anything being moved.
        std::filesystem::remove(aside);
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before setValue reads them.
        if (item.before) std::ofstream(path, std::ios::binary) << *item.before;
        EXPECT_EQ(SettingsFile::setValue("news", "2", item.missing), item.written);
        EXPECT_EQ(std::filesystem::exists(aside), item.keptAside);
        if (item.keptAside) EXPECT_EQ(bytesOf(aside), *item.before);
        if (!item.written) {
            // Both unwritten rows expect no file: one had none to begin with, and the other had
            // its damaged bytes moved away.
            EXPECT_EQ(std::filesystem::exists(path), item.before && !item.keptAside);
            continue;
        }
        // Only the "present" row starts from bell and must end with bell and news; the rows made
        // anew must hold news alone, with nothing salvaged from the old bytes.
        auto expected = item.before && !item.keptAside ? entriesOf(fnd::Json{{settingKey("bell"), "1"}}) : entriesOf({});
        expected[settingKey("news")] = "\"2\"";
        EXPECT_EQ(entriesOf(storedSettings()), expected);
    }
    // A start-up reads such a file as empty settings, keeps it aside and writes its defaults.
    std::filesystem::remove(aside);
    std::ofstream(path, std::ios::binary) << damaged;
    // This is the test's first load, as the rows above only used setValue, so the picture default
    // is still due and showImg is expected too.
    loadSettings();
    EXPECT_EQ(bytesOf(aside), damaged);
    EXPECT_EQ(entriesOf(storedSettings()), entriesOf({{settingKey("showImg"), "1"}, {settingKey("topline"), "2"}}));
}

// Nested too deep for the parser to read safely, the file is refused before the parser meets it
// and is then kept aside as any file that does not read: the start goes on with the defaults.
TEST(SettingsFileTest, ASettingsFileNestedTooDeepIsKeptAsideAtStart) {
    const auto path = fnd::AppFolders::documents() / SettingsFile::kFileName;
    const auto aside = fnd::AppFolders::documents() / (std::string(SettingsFile::kFileName) + ".unreadable");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"XML 200,000 deep", qvtest::deepXmlPropertyList(200000)},
                 {"binary 200,000 deep", qvtest::deepBinaryPropertyList(200000)}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        std::filesystem::remove(aside);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << item.bytes;
        loadSettings();
        EXPECT_EQ(bytesOf(aside), item.bytes);
        // Only topline is compared, because the picture default is written once per installation
        // and the second row is already the second start.
        EXPECT_EQ(storedSettings()[settingKey("topline")], "2") << "the defaults are written anew";
    }
}

// A settings file that cannot be opened now (here a link whose file is gone) may be readable on
// the next start: it stays in place, no write goes over it, and a keychain copy stays too. A
// damaged file meets the keychain copy's move as it meets any write: it is kept aside first.
TEST(SettingsFileTest, OnlyReadBytesThatDoNotParseAreKeptAside) {
    const auto path = fnd::AppFolders::documents() / SettingsFile::kFileName;
    const auto aside = fnd::AppFolders::documents() / (std::string(SettingsFile::kFileName) + ".unreadable");
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>com.quorvex.client.bell";
    const fnd::Json kept = {{settingKey("topline"), "4"}};
    const struct {
        const char* what;
        bool opens;  // false: a link to a file that is gone
        bool keychainCopy;
    } cases[] = {{"cannot be opened, a write", false, false},
                 {"cannot be opened, the keychain copy's move", false, true},
                 {"damaged, the keychain copy's move", true, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Removes a link itself, not what it points to, so the row before cannot leave its link in
        // the way.
        std::filesystem::remove(path);
        std::filesystem::remove(aside);
        std::filesystem::create_directories(path.parent_path());
        if (item.opens) std::ofstream(path, std::ios::binary) << damaged;
        else std::filesystem::create_symlink(fnd::AppFolders::documents() / "gone", path);
        if (item.keychainCopy) {
            YHKeychain::keyChainSave(SettingsFile::kFileName, kept);
            loadSettings();
            EXPECT_EQ(SettingValues::shared().topline, 4) << "this run uses the copy";
            // The copy may go only once the file holds its values: it remains behind the
            // unopenable link and is gone after the damaged file was moved aside.
            EXPECT_EQ(YHKeychain::keyChainLoad(SettingsFile::kFileName).has_value(), !item.opens);
        } else {
            EXPECT_FALSE(SettingsFile::setValue("news", "2"));
        }
        // In the damaged row this also holds because the file made anew is a regular one.
        EXPECT_EQ(std::filesystem::is_symlink(path), !item.opens);
        EXPECT_EQ(std::filesystem::exists(aside), item.opens);
        if (item.opens) {
            EXPECT_EQ(bytesOf(aside), damaged);
            EXPECT_EQ(storedSettings()[settingKey("topline")], "4");
        }
        // The second row leaves its copy in the keychain on purpose; deleting it keeps the rows
        // independent.
        YHKeychain::keyChainDelete(SettingsFile::kFileName);
    }
}

TEST(SettingsFileTest, ValuesAndTheirMissingOrMalformedReadings) {
    Common::plistWriteDicToFile({{settingKey("quorvex"), "0"}, {settingKey("news"), "2"}, {settingKey("audio"), "x"},
                                 {settingKey("bell"), "1"}, {settingKey("notificationTime"), "5"},
                                 {settingKey("danmuType"), "1"}, {settingKey("topline"), "abc"},
                                 {settingKey("liveNavctype"), "3"}, {settingKey("https"), "1"},
                                 {settingKey("night"), "0.350000"}, {settingKey("downVideo"), "1"}},
                                SettingsFile::kFileName);
    loadSettings();
    const SettingValues& values = SettingValues::shared();
    EXPECT_EQ(values.quorvex, 2) << "0 opens on 关注";
    EXPECT_EQ(values.news, 2);
    EXPECT_EQ(values.audio, 0);
    EXPECT_EQ(values.bell, 1);
    EXPECT_EQ(values.notificationTime, 5);
    EXPECT_TRUE(values.danmuType);
    // The default 2 is for an absent key only, so text that is no number reads as 0 instead.
    EXPECT_EQ(values.topline, 0) << "present but not a number";
    EXPECT_EQ(values.liveNavctype, 3);
    EXPECT_EQ(values.https, 1);
    EXPECT_EQ(values.downVideo, 1);
    EXPECT_FLOAT_EQ(nightBrightness(), 0.35f);
    // The load also hands the news value on to this shared object.
    EXPECT_EQ(KRTOnlyCara::sharedInstance().currentNewsType, 2);
    EXPECT_EQ(storedSettings()[settingKey("topline")], "abc") << "a present key is not defaulted";
}

TEST(SettingsFileTest, NightLevelIsCappedAtLoadButTheFileKeepsItsText) {
    const struct {
        const char* stored;
        float loaded;
    } cases[] = {{"0.950000", 0.7f}, {"0.700000", 0.7f}, {"0.690000", 0.69f}, {"dark", 0.0f}};
    for (const auto& item : cases) {
        Common::plistWriteDicToFile({{settingKey("night"), item.stored}}, SettingsFile::kFileName);
        loadSettings();
        // Compared exactly: the capped 0.95 and the stored 0.70 must both give the same float as
        // 0.7f.
        EXPECT_EQ(nightBrightness(), item.loaded) << item.stored;
        EXPECT_EQ(storedSettings()[settingKey("night")], item.stored);
    }
}

TEST(SettingsFileTest, ThePictureDefaultRunsOncePerInstallation) {
    loadSettings();
    ASSERT_TRUE(SettingsFile::setValue("showImg", "0"));
    loadSettings();
    // The first load wrote 1 and the user's 0 came after it; a default applied at every start
    // would bring the 1 back.
    EXPECT_EQ(SettingValues::shared().showImg, 0);
    EXPECT_EQ(storedSettings()[settingKey("showImg")], "0");
}

TEST(SettingsFileTest, TheKeychainCopyMovesToTheFile) {
    YHKeychain::keyChainSave(SettingsFile::kFileName, {{settingKey("topline"), "6"}, {settingKey("rotate"), "1"}});
    Common::plistWriteDicToFile({{settingKey("bell"), "2"}}, SettingsFile::kFileName);
    loadSettings();
    EXPECT_EQ(SettingValues::shared().topline, 6);
    EXPECT_EQ(SettingValues::shared().bell, 0) << "the keychain copy replaces the file";
    EXPECT_FALSE(YHKeychain::keyChainLoad(SettingsFile::kFileName));
    // The file is replaced, not merged: bell is gone, topline keeps the copy's 6 over the default
    // 2, and only the absent showImg is filled in.
    EXPECT_EQ(entriesOf(storedSettings()), entriesOf({{settingKey("topline"), "6"}, {settingKey("rotate"), "1"},
                                                      {settingKey("showImg"), "1"}}));
}

TEST(SettingsFileTest, AFailedWriteKeepsTheKeychainCopyForTheNextStart) {
    const fnd::Json kept = {{settingKey("topline"), "4"}};
    YHKeychain::keyChainSave(SettingsFile::kFileName, kept);
    fnd::AtomicFile::setFaultHookForTesting([](fnd::AtomicWriteStep step, const std::filesystem::path& target) {
        // Returning true makes the step fail. Only the rename onto the settings file is hit, so
        // writes of other files go through.
        return step == fnd::AtomicWriteStep::rename && target.filename() == SettingsFile::kFileName;
    });
    loadSettings();
    fnd::AtomicFile::setFaultHookForTesting(nullptr);
    EXPECT_EQ(SettingValues::shared().topline, 4) << "this run uses the copy";
    // Neither the copy nor the defaults reached the disk, so the keychain holds the only stored
    // settings.
    EXPECT_FALSE(storedSettings().is_object());
    EXPECT_EQ(YHKeychain::keyChainLoad(SettingsFile::kFileName), kept);

    loadSettings();
    EXPECT_FALSE(YHKeychain::keyChainLoad(SettingsFile::kFileName));
    EXPECT_EQ(storedSettings()[settingKey("topline")], "4");
}

TEST(SettingsFileTest, OneKeyWritesKeepTheOtherKeys) {
    // One value is a real boolean, to show that rewriting the file for another key does not turn
    // it into text.
    Common::plistWriteDicToFile({{settingKey("bell"), "1"}, {settingKey("rotateSetting"), true}}, SettingsFile::kFileName);
    ASSERT_TRUE(SettingsFile::setValue("night", "0.400000"));
    ASSERT_TRUE(SettingsFile::setValues({{"rotate", "1"}, {"https", "0"}}));
    EXPECT_EQ(entriesOf(storedSettings()),
              entriesOf({{settingKey("bell"), "1"}, {settingKey("rotateSetting"), true},
                         {settingKey("night"), "0.400000"}, {settingKey("rotate"), "1"}, {settingKey("https"), "0"}}));
}

TEST(SettingsFileTest, WriteFailuresAreReported) {
    fnd::AtomicFile::setFaultHookForTesting([](fnd::AtomicWriteStep, const std::filesystem::path&) { return true; });
    EXPECT_FALSE(SettingsFile::setValue("bell", "1"));
    EXPECT_FALSE(Common::plistWriteDicToFile({{"a", "b"}}, "other"));
    fnd::AtomicFile::setFaultHookForTesting(nullptr);
    // The hook is out by now, so this refusal comes from the null itself; the next line shows that
    // the same name takes a dictionary.
    EXPECT_FALSE(Common::plistWriteDicToFile(nullptr, "other"));
    EXPECT_TRUE(Common::plistWriteDicToFile({{"a", "b"}}, "other"));
}

}  // namespace

// Preferences that were set aside or could not be read do not say the picture mode was never
// changed: the stored setting stays.
TEST(SettingsFileTest, ThePictureSettingStaysWhenThePreferencesDidNotRead) {
    const auto preferences = fnd::UserDefaults::filePath();
    for (const bool unopenable : {false, true}) {
        SCOPED_TRACE(unopenable);
        // 2 differs from the default 1, so a default wrongly applied would show.
        ASSERT_TRUE(Common::plistWriteDicToFile({{settingKey("showImg"), "2"}}, SettingsFile::kFileName));
        std::filesystem::create_directories(preferences.parent_path());
        std::filesystem::remove_all(preferences);
        if (unopenable) {
            std::filesystem::create_symlink(preferences.parent_path() / "elsewhere.plist", preferences);
        } else {
            std::ofstream(preferences, std::ios::binary) << "<?xml version=\"1.0\"?><plist><dict><key>com";
        }
        // The shared preferences object outlives the file swap, so it is reset before the load has
        // to meet the new file.
        fnd::UserDefaults::standard().resetForTesting();
        loadSettings();
        EXPECT_EQ(SettingValues::shared().showImg, 2);
        EXPECT_EQ(storedSettings()[settingKey("showImg")], "2");
    }
}
