// The inside page's match report and news body.
#include "match/QVDetailViewController.h"

#include "core/Common.h"

void QVDetailViewController::createNewsZhanbaoWithHTML() {}

void QVDetailViewController::requestNeiyeZhanbaoWithURL(const std::string& /*url*/) {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void QVDetailViewController::webViewDidFinishLoad(const std::shared_ptr<ui::WebView>& /*webView*/) {}
