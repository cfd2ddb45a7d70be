// The my-downloads menu on the root stack of a window: its two rows, opening a row's page by its
// class name, and leaving it with the bar's back button.

#include "video/MyDownViewController.h"

#include "ui/ScreensByName.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "tests/video/RootStackTest.h"

#include <gtest/gtest.h>

namespace {

class MyDownMenuTest : public RootStackTest {
protected:
    // The menu as the drawer opens it: made by its class name, pushed on the root stack.
    std::shared_ptr<MyDownViewController> pushMenu() {
        auto menu = std::dynamic_pointer_cast<MyDownViewController>(screenNamed("MyDownViewController"));
        EXPECT_TRUE(menu);
        if (!menu) return nullptr;
        push(menu);
        return menu;
    }
};

}  // namespace

TEST_F(MyDownMenuTest, EachRowShowsItsPictureAndOpensItsPageByClassNameAfterDeselecting) {
    struct Row {
        long index;
        const char* title;
        const char* pageClass;
    };
    const auto menu = pushMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "我的下载");
    EXPECT_EQ(menu->statisName(), std::optional<std::string>("我的下载"));
    EXPECT_EQ(menu->tableV->style(), ui::TableViewStyle::Grouped);
    menu->tableV->layoutIfNeeded();
    ASSERT_EQ(menu->tableV->numberOfRowsInSection(0), 2);
    for (const Row row : {Row{0, "我的图片", "PhotoAblumVCtrl"}, Row{1, "我的视频", "DownViewController"}}) {
        SCOPED_TRACE(row.title);
        const ui::IndexPath path{0, row.index};
        const auto cell = menu->tableV->cellForRowAtIndexPath(path);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), row.title);
        EXPECT_FALSE(cell->imageView()->image().isNull());
        EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);

        menu->tableV->selectRowAtIndexPath(path, false, ui::TableViewScrollPosition::None);
        menu->tableViewDidSelectRowAtIndexPath(*menu->tableV, path);
        advance(0.5);
        EXPECT_FALSE(menu->tableV->indexPathForSelectedRow());
        std::weak_ptr<ui::ViewController> weakOpened = top();
        ASSERT_NE(weakOpened.lock(), menu);
        EXPECT_EQ(weakOpened.lock()->className(), row.pageClass);
        // The menu asked to keep the root bar: the page above it still has it.
        EXPECT_FALSE(app->rootNAVC->isNavigationBarHidden());
        app->rootNAVC->popViewControllerAnimated(false);
        advance(0.5);
        EXPECT_EQ(top(), menu);
        EXPECT_TRUE(weakOpened.expired());
    }
    // A second tap makes a new page.
    menu->tableViewDidSelectRowAtIndexPath(*menu->tableV, ui::IndexPath{0, 1});
    advance(0.5);
    EXPECT_EQ(top()->className(), "DownViewController");
}

TEST_F(MyDownMenuTest, TheBackButtonClearsTheKeptBarBeforePoppingSoTheRootBarHidesAgain) {
    std::weak_ptr<MyDownViewController> weak = pushMenu();
    {
        const auto menu = weak.lock();
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->barToHiddenCustom);
        EXPECT_FALSE(app->rootNAVC->isNavigationBarHidden());
        const auto& left = menu->navigationItem().leftBarButtonItems();
        ASSERT_FALSE(left.empty());
        const auto back = std::dynamic_pointer_cast<ui::Button>(left.back()->customView());
        ASSERT_TRUE(back);
        back->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_FALSE(menu->barToHiddenCustom);
    }
    advance(0.5);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(app->rootNAVC->isNavigationBarHidden());
    EXPECT_EQ(app->rootNAVC->viewControllers().size(), 1u);
}
