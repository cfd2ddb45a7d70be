/*
 * Checks the user center header through its labels, buttons, frames and callbacks, without any
 * server. Each test creates a header of 375 by 115, hands it a user record, a coin record or both,
 * and reads back what it shows. Titles are built at the moment a record is set, so the theme has
 * to be chosen before that call. A header starts in the owner's form and takes the visitor's form
 * once the follow button is asked for.
 */
#include "account/QVUserCenterHeaderView.h"
#include "account/QVUserInfo.h"
#include "coins/QVUserMoney.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

namespace {

// Mixes a number for follownum with text for fansnum, since both have to show as plain digits.
std::shared_ptr<QVUserInfo> profile(bool follows) {
    return QVUserInfo::fromDictionary({{"username", "球友阿杰"},
                                       {"follownum", 5},
                                       {"fansnum", "21"},
                                       {"regtime", "2023-08-19"},
                                       {"isfollow", follows}});
}

std::shared_ptr<QVUserMoney> money() { return QVUserMoney::fromDictionary({{"gold", "560"}, {"gold_rank", "102"}}); }

// A button without a title gives an empty string, so a comparison fails with a readable message
// and no empty optional is read.
gfx::AttributedString titleOf(const ui::Button& button) {
    return button.attributedTitleForState(ui::ControlStates::Normal).value_or(gfx::AttributedString{});
}

TEST(HeaderViewTest, OwnersAndVisitorsHeaders) {
    auto owner = QVUserCenterHeaderView::create({0, 0, 375, 115});
    owner->setUserInfo(profile(false));
    owner->setUserMoney(money());
    owner->layoutIfNeeded();
    // The follow button does not exist until it is asked for, so the owner's header returns null
    // here.
    EXPECT_FALSE(owner->focusActionButton());
    EXPECT_FALSE(owner->focusButton()->isHidden());
    EXPECT_EQ(owner->userNameLabel()->text(), "球友阿杰");
    EXPECT_EQ(titleOf(*owner->focusButton()).string(), "关注：5");
    EXPECT_EQ(titleOf(*owner->fansButton()).string(), "粉丝：21");
    EXPECT_EQ(titleOf(*owner->coinButton()).string(), "金币：560");
    EXPECT_EQ(titleOf(*owner->rankButton()).string(), "排行：102");
    EXPECT_EQ(owner->regTimeLabel()->text(), "注册时间：2023-08-19");
    EXPECT_EQ(owner->iconImageView()->frame(), (gfx::Rect{10, 20, 75, 75}));
    EXPECT_TRUE(ui::renderToPNG(owner, qvtest::appHome() / "header-owner.png"));

    auto visitor = QVUserCenterHeaderView::create({0, 0, 375, 115});
    // Called before any record is set, so the title has to start as not followed.
    visitor->showFocusActionButton();
    EXPECT_EQ(visitor->focusActionButton()->currentTitle(), "关注");
    visitor->setUserInfo(profile(true));
    visitor->layoutIfNeeded();
    EXPECT_EQ(visitor->focusActionButton()->currentTitle(), "已关注");
    // 317 + 50 = 367, which leaves 8 to the right edge of 375.
    EXPECT_EQ(visitor->focusActionButton()->frame(), (gfx::Rect{317, 8, 50, 30}));
    EXPECT_TRUE(visitor->focusButton()->isHidden());
    // A second record on the same header must take the title back, so the followed state does not
    // stick.
    visitor->setUserInfo(profile(false));
    EXPECT_EQ(visitor->focusActionButton()->currentTitle(), "关注");
    EXPECT_TRUE(ui::renderToPNG(visitor, qvtest::appHome() / "header-visitor.png"));
}

TEST(HeaderViewTest, NumbersUnderlinedInTheColourOfTheMoment) {
    auto header = QVUserCenterHeaderView::create({0, 0, 375, 115});
    // Has to come before the record, whose arrival fixes the colours of the titles.
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    header->setUserInfo(profile(false));
    const auto title = titleOf(*header->focusButton());
    const auto runs = title.runs();
    // The title is split into the caption and the number, so that only the number is underlined.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "关注：");
    EXPECT_FALSE(runs[0].attributes.underline);
    EXPECT_EQ(runs[1].text, "5");
    EXPECT_TRUE(runs[1].attributes.underline);
    EXPECT_EQ(runs[1].attributes.color, gfx::Color::fromHex(0x999999));
    // A theme change shows with the next record only.
    ui::ThemeManager::sharedManager().setCurrentTheme("NORMAL");
    EXPECT_EQ(titleOf(*header->fansButton()).runs()[1].attributes.color, gfx::Color::fromHex(0x999999));
    // Only the coin record is new, so the coin title is built under the current theme and turns
    // white while the fans title above keeps its night grey.
    header->setUserMoney(money());
    EXPECT_EQ(titleOf(*header->coinButton()).runs()[1].attributes.color, gfx::Color::white(1));
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    EXPECT_TRUE(ui::renderToPNG(header, qvtest::appHome() / "header-night.png"));
}

TEST(HeaderViewTest, TapsReachTheCallbacksThatAreSet) {
    auto header = QVUserCenterHeaderView::create({0, 0, 375, 115});
    // Needed before the list below is built; without it the last entry would be a null button.
    header->showFocusActionButton();
    const auto shownProfile = profile(true);
    header->setUserInfo(shownProfile);
    header->setUserMoney(money());
    const std::vector<std::shared_ptr<ui::Button>> buttons{header->focusButton(), header->fansButton(),
                                                           header->coinButton(), header->rankButton(),
                                                           header->focusActionButton()};
    // The first round runs with no callbacks set, and tapping must then simply do nothing.
    for (const auto& button : buttons) button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    std::vector<std::string> tapped;
    // The inner function copies the name because the parameter is gone once note returns, while
    // the list is shared by reference so all callbacks write to one place.
    const auto note = [&tapped](const char* name) {
        return [&tapped, name](const std::shared_ptr<QVUserInfo>& info, const std::shared_ptr<QVUserMoney>& coins) {
            // A missing record is written as empty text, so it shows up in the comparison below
            // and not as a crash.
            tapped.push_back(std::string(name) + ":" + (info ? info->username : "") + ":" + (coins ? coins->gold : ""));
        };
    };
    header->setClickFocusWithCallback(note("focus"));
    header->setClickFansWithCallback(note("fans"));
    header->setClickCoinWithCallback(note("coin"));
    header->setClickRankWithCallback(note("rank"));
    header->setClickFocusActionWithCallback(note("follow"));
    // The same buttons are tapped in list order, so five entries in that order prove that each tap
    // reached its own callback once, with both records passed along.
    for (const auto& button : buttons) button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(tapped, (std::vector<std::string>{"focus:球友阿杰:560", "fans:球友阿杰:560", "coin:球友阿杰:560",
                                                "rank:球友阿杰:560", "follow:球友阿杰:560"}));
}

}  // namespace
