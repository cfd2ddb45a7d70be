#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class TextField;
class View;
}  // namespace ui

// The views both login pages build: the platform buttons and the nickname editor.
namespace LoginViews {

// The QQ, Weibo and (with the WeChat app) WeChat image buttons, 57 points high, 30 points
// apart from 30 points below the top, `left` and `width` as given; a tap calls `action` with
// the platform ("qq", "sina", "weixin") while `owner` lives.
void addPlatformButtons(ui::View& view, double left, double width, std::weak_ptr<const void> owner,
                        std::function<void(const std::string& platform)> action);

struct NicknameEditor {
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Button> confirm;
};

// The nickname field (full width, 40 high, 20 from the top, white, with its caption on the
// left), the confirm button "确 定" 20 points below it and the limit label under that.
NicknameEditor addNicknameEditor(ui::View& view, const gfx::Font& font, const std::string& caption,
                                 const gfx::Color& captionColor, std::weak_ptr<const void> owner,
                                 std::function<void()> confirm);
// The logout button "退 出 绑 定", full width, 44 high, 80 points below the confirm button.
std::shared_ptr<ui::Button> addLogoutButton(ui::View& view, const ui::Button& confirm, std::weak_ptr<const void> owner,
                                            std::function<void()> logout);

}  // namespace LoginViews
