// The inside page's match report and news body.
#include "match/QVDetailViewController.h"

#include "core/Common.h"

void QVDetailViewController::createNewsZhanbaoWithHTML() {
    // Rewrites and shows the news body; built with the report and news body.
}

void QVDetailViewController::requestNeiyeZhanbaoWithURL(const std::string& /*url*/) {
    // Requests the match report; built with the report and news body. Until then the request
    // ends as one without a report: the page's loading overlay goes.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void QVDetailViewController::webViewDidFinishLoad(const std::shared_ptr<ui::WebView>& /*webView*/) {
    // Applies the night colours and the text size to the loaded news body; built with the news body.
}
