/*
 * Checks that labels, cells and tables recolour themselves when the shared theme changes, and that
 * a section header does not. Each test creates a view, switches the theme through setTheme() and
 * compares the view's colours with what themedColour() finds for a key at that moment. The theme
 * manager is shared by the whole process, so a test that depends on the starting theme sets it
 * before creating its view.
 */
#include "platform/ui/controls/Label.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"
#include "ui/TableHeadV.h"

#include <optional>

namespace {

// The key's colour in the current theme; none (so that a comparison fails) when the table lacks it.
std::optional<gfx::Color> themedColour(const std::string& key) {
    return ui::ThemeColorTable::sharedTable().colorFor(key, ui::ThemeManager::sharedManager().currentTheme());
}

void setTheme(const char* theme) { ui::ThemeManager::sharedManager().setCurrentTheme(theme); }

}  // namespace

TEST(ThemedViewsTest, LabelFollowsItsChosenKeyThroughThemeChanges) {
    struct Case {
        std::uint64_t value;
        bool isRead;
        std::string key;
    };
    // 7 is stored but leaves the colour of the key chosen before it ("WHITE_TEXT").
    const std::vector<Case> cases = {{0, false, "TEXT"}, {1, false, "WHITE_TEXT"}, {7, false, "WHITE_TEXT"},
                                     {1, true, "IS_READ"}};
    for (const auto& c : cases) {
        setTheme(ui::kThemeNormal);
        auto label = QVLabel::create({0, 0, 100, 20});
        EXPECT_EQ(label->backgroundColor(), gfx::Color::clear());
        // Choosing 1 first gives the value 7 an earlier colour to keep, and makes the value 0
        // prove that it replaces one.
        label->setDayTimeTextColor(1);
        label->setDayTimeTextColor(c.value);
        if (c.isRead) label->setIsRead(true);
        // Marking the label as read changes its colour to IS_READ, but the stored number stays 1.
        EXPECT_EQ(label->dayTimeTextColor(), c.isRead ? 1u : c.value);
        EXPECT_EQ(label->textColor(), themedColour(c.key)) << c.value;
        setTheme(ui::kThemeNight);
        // The key is looked up again under the night theme, so this holds only if the label
        // changed its colour without being told.
        EXPECT_EQ(label->textColor(), themedColour(c.key)) << c.value;
    }
}

TEST(ThemedViewsTest, ReadThenUnreadReturnsToPlainText) {
    auto label = QVLabel::create();
    label->setDayTimeTextColor(1);
    label->setIsRead(true);
    label->setIsRead(false);
    // Going back to unread does not bring back the 1 chosen earlier: the number drops to 0 and the
    // colour to TEXT.
    EXPECT_EQ(label->dayTimeTextColor(), 0u);
    setTheme(ui::kThemeNight);
    EXPECT_EQ(label->textColor(), themedColour("TEXT"));
}

TEST(ThemedViewsTest, CellSelectionStyleFollowsTheTheme) {
    setTheme(ui::kThemeNight);
    // Created while the night theme is already on, so the cell must read the current theme itself;
    // the switch below then tests that it also follows changes.
    auto cell = QVTableViewCell::create(ui::TableViewCellStyle::Subtitle, "row");
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_EQ(cell->backgroundColor(), themedColour("BG"));
    EXPECT_EQ(cell->detailTextLabel()->textColor(), themedColour("TEXT"));
    setTheme(ui::kThemeNormal);
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::Default);
    EXPECT_EQ(cell->contentView()->backgroundColor(), themedColour("BG"));
    EXPECT_EQ(cell->textLabel()->textColor(), themedColour("TEXT"));
    cell.reset();  // a released cell no longer observes theme changes
    // No check follows: the change only has to pass without reaching the released cell.
    setTheme(ui::kThemeNight);
}

TEST(ThemedViewsTest, TableHasNoTrailingSeparatorsAndThemedColours) {
    auto table = QVTableView::create({0, 0, 320, 480});
    // As in UIKit, a footer view of no height keeps the table from drawing separators for empty
    // rows below the last one.
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_EQ(table->tableFooterView()->frame().size.height, 0);
    setTheme(ui::kThemeNight);
    EXPECT_EQ(table->separatorColor(), themedColour("SEPERATE"));
    EXPECT_EQ(table->backgroundColor(), themedColour("TABLEBG"));
}

TEST(ThemedViewsTest, SectionHeaderKeepsItsFixedLook) {
    auto head = TableHeadV::create({0, 0, 320, 22});
    // Switched after creation, so a header that followed the theme would lose the fixed colour
    // here.
    setTheme(ui::kThemeNight);
    EXPECT_EQ(head->textLabel()->textColor(), gfx::Color::rgb255(66, 106, 165));
    EXPECT_EQ(head->textLabel()->font().pointSize(), 13);
}
