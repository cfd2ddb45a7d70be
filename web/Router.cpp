#include "web/Router.h"

#include "platform/foundation/net/Url.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/ViewController.h"
#include "ui/Tosat.h"
#include "web/WebViewController.h"

void Router::displayWebViewOrNativeFromViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                      const std::string& urlString) {
    if (!fnd::Url::isValidText(urlString)) {
        Tosat::showToast("URL错误");
        return;
    }
    const auto navigation = controller ? controller->navigationController() : nullptr;
    if (!navigation) return;
    auto page = ui::ViewController::create<WebViewController>();
    page->data = urlString;
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
}
