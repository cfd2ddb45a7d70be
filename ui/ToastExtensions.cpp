/*
 * Picks the view a toast appears on and hands the text to the platform's toast. With no key window
 * nothing is shown.
 */
#include "ui/ToastExtensions.h"

#include "platform/foundation/Json.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"

void showToast(const std::string& text) {
    if (const auto window = ui::Application::sharedApplication().keyWindow()) ui::Toast::show(window, text);
}

void showToast(ui::ViewController& controller, const fnd::Json& message) {
    if (!message.is_string()) return;
    const auto navigation = controller.navigationController();
    // The navigation controller's view holds the pages, so it is preferred over a single page's
    // view.
    const auto target = navigation ? navigation->view() : controller.view();
    ui::Toast::show(target, message.get<std::string>());
}
