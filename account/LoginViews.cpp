/*
 * Builds the controls of the login pages with fixed frames and hands each tap to a block supplied
 * by the page. Every target is registered with a weak owner, so a button does not keep its page
 * alive. The nickname editor has to be built before the logout button, which takes its position
 * from the confirm button's frame.
 */
#include "account/LoginViews.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/WeChatKit.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"

#include <utility>
#include <vector>

namespace {

constexpr double kPlatformButtonHeight = 57;
constexpr double kPlatformButtonGap = 30;

std::shared_ptr<ui::Button> whiteButton(const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(gfx::Color::white());
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::black(), ui::ControlStates::Normal);
    return button;
}

}  // namespace

namespace LoginViews {

void addPlatformButtons(ui::View& view, double left, double width, std::weak_ptr<const void> owner,
                        std::function<void(const std::string& platform)> action) {
    // WeChat comes last and only if its app is installed at this moment, so leaving it out opens
    // no gap in the column.
    std::vector<std::pair<const char*, const char*>> buttons = {{"login_qq", "qq"}, {"login_sina", "sina"}};
    if (kit::WeChatKit::shared().isWXAppInstalled()) buttons.emplace_back("login_weixin", "weixin");
    double top = kPlatformButtonGap;
    for (const auto& [image, platform] : buttons) {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->setFrame({left, top, width, kPlatformButtonHeight});
        button->setImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
        // The platform name is copied into the block, because the list it comes from is gone by
        // the time of a tap. The owner and the action are copied too, not moved, since the next
        // button needs them again.
        button->addTarget(
            owner, [action, name = std::string(platform)] { action(name); }, ui::ControlEvent::TouchUpInside);
        view.addSubview(button);
        // Each step is 57 + 30 = 87 points, which puts the buttons at 30, 117 and, with WeChat,
        // 204.
        top += kPlatformButtonHeight + kPlatformButtonGap;
    }
}

NicknameEditor addNicknameEditor(ui::View& view, const gfx::Font& font, const std::string& caption,
                                 const gfx::Color& captionColor, std::weak_ptr<const void> owner,
                                 std::function<void()> confirm) {
    // Read once for all the frames below, so the view must have its final width before this call.
    const double width = view.bounds().size.width;
    NicknameEditor editor;
    editor.field = ui::TextField::create({0, 20, width, 40});
    editor.field->setBackgroundColor(gfx::Color::white());
    editor.field->setFont(font);
    auto label = ui::Label::create(gfx::Rect{0, 0, 80, 40});
    label->setText(caption);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setTextColor(captionColor);
    editor.field->setLeftView(label);
    // The caption stays visible while the user types, unlike a placeholder.
    editor.field->setLeftViewMode(ui::TextFieldViewMode::Always);
    view.addSubview(editor.field);

    editor.confirm = whiteButton("确 定", {0, 80, width, 40});
    editor.confirm->addTarget(std::move(owner), std::move(confirm), ui::ControlEvent::TouchUpInside);
    view.addSubview(editor.confirm);

    // Starts at 120, right where the confirm button ends (80 + 40), with a margin of 10 points on
    // either side.
    auto limit = ui::Label::create(gfx::Rect{10, 120, width - 20, 30});
    limit->setText("限制字符4-12之间");
    limit->setFont(gfx::Font::systemFont(16));
    limit->setTextColor(gfx::Color::rgb255(200, 200, 200));
    limit->setTextAlignment(gfx::TextAlignment::Right);
    limit->setBackgroundColor(gfx::Color::clear());
    view.addSubview(limit);
    return editor;
}

std::shared_ptr<ui::Button> addLogoutButton(ui::View& view, const ui::Button& confirm, std::weak_ptr<const void> owner,
                                            std::function<void()> logout) {
    // For the editor's confirm button this gives 80 + 40 + 80 = 200, which is 50 points below the
    // limit label's end at 150. The frame is used as it stands, so both buttons must belong to the
    // same view.
    const auto below = confirm.frame();
    auto button =
        whiteButton("退 出 绑 定", {0, below.origin.y + below.size.height + 80, view.bounds().size.width, 44});
    button->addTarget(std::move(owner), std::move(logout), ui::ControlEvent::TouchUpInside);
    view.addSubview(button);
    return button;
}

}  // namespace LoginViews
