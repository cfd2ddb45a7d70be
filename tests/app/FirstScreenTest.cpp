/*
 * Checks which root the launch screen installs when it ends, and how it takes over the home page
 * and protocol settings from the configuration. The tests put state into the followed-teams file,
 * the keychain or the user defaults, show a screen through the shared shell, and then either let
 * the countdown run out or call the screen's method directly. What counts is the window's root
 * afterwards, or what was written back to storage. The stores, the configuration and the in-memory
 * settings are shared, so within a test each step starts from what the step before it left.
 */
#include "tests/app/LaunchAdTestSupport.h"

#include "app/KRTOnlyCaraViewController.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/YHKeychain.h"
#include "follow/AttentionTeamManager.h"
#include "follow/FocusViewController.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const fnd::Json kFollowedTeam = {{"teamname", "青岚队"}, {"teamtypename", "1"}, {"teamkey", "qinglan"}};

enum class Next { Chooser, SportScreen, RootStack };

// An absent optional leaves that store untouched, which is a different case from storing an empty
// list: nothing stored leads to the chooser, an empty list without a sport to the sport screen.
struct FirstScreenCase {
    const char* name;
    std::optional<fnd::Json> file;      // the followed-teams file
    std::optional<fnd::Json> keychain;  // the older keychain copy
    bool sportChosen;
    Next next;
};

// googletest calls this to print the parameter in failure messages; it has to stay in the
// namespace of the type to be found by argument-dependent lookup.
void PrintTo(const FirstScreenCase& c, std::ostream* out) { *out << c.name; }

// The fixture serves both TEST_P and TEST_F. Only the TEST_P body may call GetParam(), since the
// plain tests run without a parameter.
class FirstScreenTest : public qvtest::AdShellTest, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstScreenTest, TheLaunchScreenInstallsTheNextRoot) {
    const FirstScreenCase& c = GetParam();
    const char* file = AttentionTeamManager::kFileName;
    if (c.file) Common::plistWriteDicToFile(*c.file, file);
    // The keychain copy is stored under the same name as the file.
    if (c.keychain) YHKeychain::keyChainSave(file, *c.keychain);
    if (c.sportChosen) fnd::UserDefaults::standard().setObject("1", KRTOnlyCara::kSelectedKey);
    const auto screen = showScreen();
    // No ad is configured, so nothing ends the screen before its countdown does.
    qvtest::advance(KRTAdViewController::kLaunchSeconds);
    ASSERT_TRUE(screen->hasEnded());
    const auto root = delegate->window->rootViewController();
    // The root stack may pass this cast too, so the two first-run cases also require that the root
    // is not rootNAVC before they look at the first controller.
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(root);
    switch (c.next) {
        case Next::RootStack:
            EXPECT_EQ(root, delegate->rootNAVC);
            break;
        case Next::Chooser: {
            ASSERT_TRUE(stack && root != delegate->rootNAVC);
            const auto chooser = std::dynamic_pointer_cast<FocusViewController>(stack->viewControllers().front());
            ASSERT_TRUE(chooser);
            // The chooser has to know it was opened by the first run, not from within the tabs.
            EXPECT_TRUE(chooser->isFirstOpenApp());
            EXPECT_EQ(chooser->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
            break;
        }
        case Next::SportScreen: {
            ASSERT_TRUE(stack && root != delegate->rootNAVC);
            const auto sport = std::dynamic_pointer_cast<KRTOnlyCaraViewController>(stack->viewControllers().front());
            ASSERT_TRUE(sport);
            EXPECT_EQ(sport->fromType, KRTOnlyCaraViewController::kFromFirstRun);
            break;
        }
    }
}

const fnd::Json kEmptyList = {{AttentionTeamManager::kTeamKey, fnd::Json::array()}};
// Copies kFollowedTeam, so it must stay below it: namespace-scope objects in one source file are
// initialized from top to bottom.
const fnd::Json kOneTeam = {{AttentionTeamManager::kTeamKey, fnd::Json::array({kFollowedTeam})}};

// A missing list outranks the sport: FileWithoutTheList has a sport chosen and still gets the
// chooser. The same team list gives different results by its source: from the file without a sport
// it leads to the sport screen, from the keychain straight to the tabs. The names become part of
// the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstScreenTest,
    ::testing::Values(FirstScreenCase{"NothingStored", std::nullopt, std::nullopt, false, Next::Chooser},
                      FirstScreenCase{"EmptyListNoSport", kEmptyList, std::nullopt, false, Next::SportScreen},
                      FirstScreenCase{"FileWithoutTheList", fnd::Json{{"other", 1}}, std::nullopt, true, Next::Chooser},
                      FirstScreenCase{"SportChosen", kEmptyList, std::nullopt, true, Next::RootStack},
                      FirstScreenCase{"TeamsAndSport", kOneTeam, std::nullopt, true, Next::RootStack},
                      FirstScreenCase{"TeamsNoSport", kOneTeam, std::nullopt, false, Next::SportScreen},
                      FirstScreenCase{"KeychainCopy", std::nullopt, kOneTeam, false, Next::RootStack},
                      FirstScreenCase{"KeychainWithoutList", std::nullopt, fnd::Json{{"x", 1}}, false, Next::Chooser}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls displayRootViewController directly, so no countdown has to pass. The move is complete only
// when the file holds the same dictionary and the keychain load comes back empty.
TEST_F(FirstScreenTest, AKeychainCopyMovesToTheFileAndLeavesTheKeychain) {
    YHKeychain::keyChainSave(AttentionTeamManager::kFileName, kOneTeam);
    showScreen()->displayRootViewController();
    EXPECT_EQ(Common::plistReadDicFormFile(AttentionTeamManager::kFileName), kOneTeam);
    EXPECT_FALSE(YHKeychain::keyChainLoad(AttentionTeamManager::kFileName));
}

TEST_F(FirstScreenTest, AKeychainCopyStaysWhenTheFileCannotBeWritten) {
    YHKeychain::keyChainSave(AttentionTeamManager::kFileName, kOneTeam);
    // Makes a non-empty directory where the file should go, so that neither opening it for writing
    // nor renaming another file over it can succeed.
    std::filesystem::create_directories(fnd::AppFolders::documents() / AttentionTeamManager::kFileName / "blocked");
    showScreen()->displayRootViewController();
    // The keychain entry may go only after a successful write; otherwise the user's teams would be
    // lost. The failed write does not change the next root either.
    EXPECT_EQ(YHKeychain::keyChainLoad(AttentionTeamManager::kFileName), kOneTeam);
    EXPECT_EQ(delegate->window->rootViewController(), delegate->rootNAVC);
}

// Same stored state as the TeamsNoSport case: the sport screen is what appears, yet a sport
// already counts as selected by then.
TEST_F(FirstScreenTest, TeamsWithoutASportDeriveTheSportFirst) {
    Common::plistWriteDicToFile(kOneTeam, AttentionTeamManager::kFileName);
    showScreen()->displayRootViewController();
    EXPECT_TRUE(KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelectStatus());
}

// ---- Preferences adopted from the configuration ----

int homePageSetting() { return std::stoi(SettingsFile::read()[SettingsFile::key("quorvex")].get<std::string>()); }

// Only the entry of the chosen sport matters, and only when it differs from the cached dictionary.
// With football chosen, 关注 gives 2 and 重要 gives 3; in between, the user's 4 survives a repeated
// dictionary, a change for basketball alone, and a value that names no page.
TEST_F(FirstScreenTest, TheHomePageFollowsTheConfigurationOncePerChangeOfTheUsersSport) {
    fnd::UserDefaults::standard().setObject("1", KRTOnlyCara::kSelectedKey);  // football
    auto& config = AppConfig::sharedManager();
    const auto screen = showScreen();
    config.index_by_care = {{"足球", "关注"}, {"篮球", "新闻"}};
    screen->indexByCareThred();
    EXPECT_EQ(homePageSetting(), 2);
    EXPECT_EQ(SettingValues::shared().quorvex, 2);
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey(KRTAdViewController::kIndexByCareCachePath), config.index_by_care);

    // Writes a value the configuration did not supply, so any later overwrite by indexByCareThred
    // shows up as something other than 4.
    SettingsFile::setValue("quorvex", "4");  // the user's own choice
    screen->indexByCareThred();
    EXPECT_EQ(homePageSetting(), 4) << "the same dictionary again";
    config.index_by_care = {{"足球", "关注"}, {"篮球", "全部"}};
    screen->indexByCareThred();
    EXPECT_EQ(homePageSetting(), 4) << "only another sport changed";
    config.index_by_care = {{"足球", "头条"}, {"篮球", "全部"}};
    screen->indexByCareThred();
    EXPECT_EQ(homePageSetting(), 4) << "not a page name";
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey(KRTAdViewController::kIndexByCareCachePath), config.index_by_care)
        << "cached anyway";
    config.index_by_care = {{"足球", "重要"}, {"篮球", "全部"}};
    screen->indexByCareThred();
    EXPECT_EQ(homePageSetting(), 3);
}

// No selected key is stored here, so no entry can be picked and the dictionary must not be cached
// as if it had been applied.
TEST_F(FirstScreenTest, WithoutAChosenSportTheHomePageAndItsCacheStay) {
    AppConfig::sharedManager().index_by_care = {{"全部", "新闻"}};
    showScreen()->indexByCareThred();
    EXPECT_TRUE(fnd::UserDefaults::standard().objectForKey(KRTAdViewController::kIndexByCareCachePath).is_null());
}

// A protocol that differs from the last adopted one is written to the settings file; an unchanged
// one gives way to the user's in-memory choice. The spelling tells the two apart: the
// configuration's HTTPS stays in capitals when adopted, while the reapplied choice is lower case.
TEST_F(FirstScreenTest, TheProtocolIsAdoptedOnceThenTheUsersChoiceIsReapplied) {
    auto& config = AppConfig::sharedManager();
    const auto screen = showScreen();
    config.protocol = "HTTPS";
    screen->indexByHTTPsThread();
    EXPECT_EQ(SettingsFile::read()[SettingsFile::key("https")], "1");
    EXPECT_EQ(config.protocol, "HTTPS") << "kept for this run";
    EXPECT_EQ(SettingValues::shared().https, 0) << "in memory from the next launch";

    SettingValues::shared().https = 0;  // the next launch, the user having switched it off
    screen->indexByHTTPsThread();
    EXPECT_EQ(config.protocol, "http");
    config.protocol = "HTTPS";
    SettingValues::shared().https = 1;
    screen->indexByHTTPsThread();
    EXPECT_EQ(config.protocol, "https");
    // Differs from the adopted HTTPS, so it is adopted in turn and the file goes from 1 to 0,
    // although the in-memory choice is still 1.
    config.protocol = "http";
    screen->indexByHTTPsThread();
    EXPECT_EQ(SettingsFile::read()[SettingsFile::key("https")], "0");
    // An empty protocol is not adopted: the remembered type stays http from the step before.
    config.protocol = "";
    screen->indexByHTTPsThread();
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey(KRTAdViewController::kDomainTypeKey), "http");
}

}  // namespace

// The team chooser belongs to the first run: a followed-teams file that is damaged (kept aside as
// it is) or cannot be opened now (here a link whose file is gone, left in place and not written
// over by a save) leads to the tabs.
TEST_F(FirstScreenTest, ADamagedOrUnopenableTeamsFileLeadsToTheTabs) {
    const auto path = fnd::AppFolders::documents() / AttentionTeamManager::kFileName;
    // A property list that breaks off inside a key, so it can be opened but not parsed.
    const std::string cut = "<?xml version=\"1.0\"?><plist><dict><key>com.quorvex";
    for (const bool unopenable : {false, true}) {
        SCOPED_TRACE(unopenable);
        std::filesystem::create_directories(path.parent_path());
        // Clears what the previous round left; remove_all deletes a link itself and does not
        // follow it.
        std::filesystem::remove_all(path);
        if (unopenable) {
            std::filesystem::create_symlink(path.parent_path() / "elsewhere", path);
        } else {
            std::ofstream(path, std::ios::binary) << cut;
        }
        // The manager is shared by both rounds, so the second must not start with what the first
        // one loaded.
        AttentionTeamManager::resetForTesting();
        showScreen()->displayRootViewController();
        EXPECT_EQ(delegate->window->rootViewController(), delegate->rootNAVC);
        AttentionTeamManager::sharedManager().getUserCustomFocusItems();
        // Saving after the load is the risky step: it could replace the link, create the link's
        // target, or destroy the damaged bytes.
        AttentionTeamManager::sharedManager().saveFoucsToLocalPlist();
        if (unopenable) {
            // is_symlink looks at the entry itself, so it fails if a save put a regular file in
            // the link's place. The next check catches a save that wrote through the link.
            EXPECT_TRUE(std::filesystem::is_symlink(path));
            EXPECT_FALSE(std::filesystem::exists(path.parent_path() / "elsewhere"));
        } else {
            // The damaged content must turn up byte for byte beside the original path.
            std::ifstream aside(path.string() + ".unreadable", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), cut);
        }
    }
}
