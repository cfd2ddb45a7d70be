/*
 * Tests a colour table that maps each key to a normal and a night colour, and a manager that
 * applies those colours to bound objects when the theme changes. A binding joins a target object,
 * a slot name and a function that writes the value. Changing the theme first runs the live
 * bindings, then posts a notification. Both the table and the manager are shared by the whole
 * process, so most tests that depend on table contents load their own text first. The remaining
 * tests cover saving the choice and the status bar.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>

using gfx::Color;
using ui::ThemeColorTable;
using ui::ThemeManager;

namespace {

// Stands in for a view as the target of bindings. Its counter goes up only in appliers that raise
// it, and shows whether a colour was written again.
struct Swatch {
    Color background;
    Color text;
    int applied = 0;
};

ThemeColorTable& table() { return ThemeColorTable::sharedTable(); }
ThemeManager& themes() { return ThemeManager::sharedManager(); }

}  // namespace

TEST(ThemeColorTableTest, TheBundledTableHoldsEveryKeyTheProgramUses) {
    for (const char* key : {"BG", "TABLEBG", "REPORT_TABLEBG", "TEXT", "WHITE_TEXT", "IS_READ", "TABBAR", "BAR", "TINT",
                            "SEPERATE", "SECTION_HEADER", "NEIYE_CELL", "NEIYE_SUB_CELL", "POST", "POPBG", "FORUM"}) {
        // Checked first, because the comparison below would not say that a key is missing.
        ASSERT_TRUE(table().contains(key)) << key;
        EXPECT_NE(table().colorFor(key, ui::kThemeNormal), table().colorFor(key, ui::kThemeNight)) << key;
    }
    EXPECT_EQ(table().colorFor("BG", ui::kThemeNight), Color::fromHex(0x18202E));
    EXPECT_EQ(table().colorFor("TEXT", ui::kThemeNight), Color::fromHex(0x999999));
    // An unknown theme or key gives no value at all, not a fallback colour.
    EXPECT_EQ(table().colorFor("BG", "RED"), std::nullopt);
    EXPECT_EQ(table().colorFor("NO_SUCH_KEY", ui::kThemeNormal), std::nullopt);
}

TEST(ThemeColorTableTest, ParsesTheFormatAndRejectsDamagedTextWhole) {
    // The text mixes a comment, a blank line, leading spaces, a tab and a carriage return, all of
    // which the parser must accept. The first colour is the normal one and the second the night
    // one. Eight digits add alpha at the end.
    ASSERT_TRUE(table().loadText("// comment\n\n  A_1\t#102030   #405060\r\nB #10203080 #FFFFFFFF\n"));
    EXPECT_EQ(table().keys(), (std::vector<std::string>{"A_1", "B"}));
    EXPECT_EQ(table().colorFor("A_1", ui::kThemeNight), Color::rgb255(0x40, 0x50, 0x60));
    EXPECT_EQ(table().colorFor("B", ui::kThemeNormal), Color::fromHexRGBA(0x10203080));
    // Each text breaks one rule. In the last one the first line is valid by itself, yet C must not
    // get into the table.
    const char* damaged[] = {
        "C #102030\n",                 // one colour
        "C #102030 #405060 #708090\n", // three colours
        "C 102030 #405060\n",          // no "#"
        "C #1020 #405060\n",           // short
        "C #GG2030 #405060\n",         // not hex
        "C-D #102030 #405060\n",       // bad key
        "C #102030 #405060\nC #000000 #000000\n",  // twice
    };
    for (const char* text : damaged) {
        EXPECT_FALSE(table().loadText(text)) << text;
        EXPECT_FALSE(table().lastError().empty());
        // A failed load leaves the earlier keys in place, so a table is replaced as a whole or not
        // at all.
        EXPECT_EQ(table().keys(), (std::vector<std::string>{"A_1", "B"})) << "kept after " << text;
    }
    EXPECT_FALSE(table().loadResource("no-such-table.txt"));
    EXPECT_TRUE(table().contains("A_1"));
}

TEST(ThemeColorTableTest, LoadsAFileByPath) {
    const auto path = qvtest::appHome() / "colors.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << "X #000000 #FFFFFF\n";
    ASSERT_TRUE(table().loadFile(path));
    // Loading replaces the old contents and does not merge with them.
    EXPECT_EQ(table().keys(), (std::vector<std::string>{"X"}));
}

TEST(ThemeManagerTest, ChangeRecoloursLiveBindingsBeforeObserversHearAndForgetsDeadOnes) {
    ASSERT_TRUE(table().loadText("BG #FFFFFF #18202E\nTEXT #333333 #999999\n"));
    auto kept = std::make_shared<Swatch>();
    auto dropped = std::make_shared<Swatch>();
    // The braced list holds copies of both pointers, but only until the loop ends, so the reset
    // below really drops the last owner. The appliers get their target as an argument and capture
    // nothing that would keep it alive.
    for (const auto& s : {kept, dropped}) {
        themes().bindColor<Swatch>(s, "backgroundColor", ui::colorPickerWithKey("BG"),
                                   [](Swatch& w, const Color& c) { w.background = c, ++w.applied; });
    }
    themes().bindColor<Swatch>(kept, "textColor", ui::colorPickerWithKey("TEXT"),
                               [](Swatch& w, const Color& c) { w.text = c; });
    EXPECT_EQ(kept->background, Color::fromHex(0xFFFFFF));  // applied at once
    EXPECT_EQ(themes().bindingCount(), 3u);
    std::weak_ptr<Swatch> weakDropped = dropped;
    dropped.reset();
    EXPECT_TRUE(weakDropped.expired());  // the binding does not keep its target alive

    Color seenByObserver;
    // Copies the background at the moment of the notification. The night colour here shows that
    // the bindings ran before the observers.
    fnd::NotificationCenter::defaultCenter().addObserver(
        &seenByObserver, ui::kThemeChangedNotification, [&](const fnd::Notification&) { seenByObserver = kept->background; });
    EXPECT_TRUE(themes().setCurrentTheme(ui::kThemeNight));
    EXPECT_EQ(kept->background, Color::fromHex(0x18202E));
    EXPECT_EQ(kept->text, Color::fromHex(0x999999));
    EXPECT_EQ(seenByObserver, Color::fromHex(0x18202E));
    // Three bindings became two: the one whose target was gone has been dropped.
    EXPECT_EQ(themes().bindingCount(), 2u);
    // The callback refers to locals of this test, so it has to be removed before they go out of
    // scope.
    fnd::NotificationCenter::defaultCenter().removeObserver(&seenByObserver);
}

TEST(ThemeManagerTest, RebindingASlotReplacesItAndUnknownKeysLeaveTheColour) {
    ASSERT_TRUE(table().loadText("TEXT #333333 #999999\nWHITE_TEXT #FFFFFF #999999\n"));
    auto label = std::make_shared<Swatch>();
    auto setText = [](Swatch& w, const Color& c) { w.text = c, ++w.applied; };
    themes().bindColor<Swatch>(label, "textColor", ui::colorPickerWithKey("TEXT"), setText);
    // Target and slot name together identify a binding, so this call replaces the first one and
    // does not add a second.
    themes().bindColor<Swatch>(label, "textColor", ui::colorPickerWithKey("WHITE_TEXT"), setText);
    EXPECT_EQ(themes().bindingCount(), 1u);
    EXPECT_EQ(label->text, Color::white());
    themes().bindColor<Swatch>(label, "textColor", ui::colorPickerWithKey("MISSING"), setText);
    EXPECT_EQ(label->text, Color::white());
    // The missing key gives no colour, so the applier is not run and the count stays at 2.
    EXPECT_EQ(label->applied, 2);
    themes().setCurrentTheme(ui::kThemeNight);
    // The WHITE_TEXT binding would now give 0x999999. White shows that the binding with the
    // missing key has replaced it.
    EXPECT_EQ(label->text, Color::white());
    themes().unbind(label, "textColor");
    EXPECT_FALSE(themes().isBound(label, "textColor"));
}

TEST(ThemeManagerTest, RefusesUnknownThemesAndPostsOnlyOnChange) {
    int posts = 0;
    fnd::NotificationCenter::defaultCenter().addObserver(&posts, ui::kThemeChangedNotification,
                                                         [&](const fnd::Notification&) { ++posts; });
    EXPECT_EQ(themes().currentTheme(), ui::kThemeNormal);
    EXPECT_FALSE(themes().setCurrentTheme("RED"));
    // Choosing the current theme again counts as success but posts nothing, while an unknown name
    // is refused.
    EXPECT_TRUE(themes().setCurrentTheme(ui::kThemeNormal));
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(themes().setCurrentTheme(ui::kThemeNight));
    EXPECT_TRUE(themes().setCurrentTheme(ui::kThemeNight));
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(themes().isNight());
    fnd::NotificationCenter::defaultCenter().removeObserver(&posts);
}

TEST(ThemeManagerTest, TheChoiceOutlivesTheProcess) {
    themes().setCurrentTheme(ui::kThemeNight);
    // The choice must be written out first, since the resets below discard what is held in memory.
    ASSERT_TRUE(fnd::UserDefaults::standard().synchronize());
    fnd::UserDefaults::standard().resetForTesting();
    themes().resetForTesting();  // a new process
    EXPECT_EQ(themes().currentTheme(), ui::kThemeNight);
    fnd::UserDefaults::standard().setString("PURPLE", ThemeManager::kDefaultsKey);
    themes().resetForTesting();
    // A saved name that is not a known theme falls back to the normal one.
    EXPECT_EQ(themes().currentTheme(), ui::kThemeNormal);
}

TEST(ThemeManagerTest, StatusBarFollowsTheThemeUnlessTurnedOff) {
    auto& app = ui::Application::sharedApplication();
    themes().setCurrentTheme(ui::kThemeNight);
    EXPECT_EQ(app.statusBarStyle(), ui::StatusBarStyle::LightContent);
    themes().setCurrentTheme(ui::kThemeNormal);
    EXPECT_EQ(app.statusBarStyle(), ui::StatusBarStyle::Default);
    themes().setChangesStatusBar(false);
    app.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    themes().setCurrentTheme(ui::kThemeNight);
    // Goes to night and back, since the return to the normal theme would have set the Default
    // style if the manager still changed the bar.
    themes().setCurrentTheme(ui::kThemeNormal);
    EXPECT_EQ(app.statusBarStyle(), ui::StatusBarStyle::LightContent);
}

TEST(ThemeManagerTest, AnApplierMayBindWhileTheThemeChanges) {
    auto parent = std::make_shared<Swatch>();
    auto child = std::make_shared<Swatch>();
    // Adds or replaces a binding while the manager is going through its bindings, so that pass has
    // to cope with the list changing under it.
    themes().bind<Swatch>(parent, "children", [&](Swatch&, const std::string& theme) {
        themes().bindColor<Swatch>(child, "backgroundColor", ui::colorPickerWithColors(Color::white(), Color::black()),
                                   [](Swatch& w, const Color& c) { w.background = c; });
        (void)theme;
    });
    themes().setCurrentTheme(ui::kThemeNight);
    EXPECT_EQ(child->background, Color::black());
    // However often the applier runs, it binds the same slot of the same child, so there is one
    // binding for the parent and one for the child.
    EXPECT_EQ(themes().bindingCount(), 2u);
}
