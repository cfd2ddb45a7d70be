#pragma once

#include "web/WebViewController.h"

#include <string>

// The product page of the mall: a web page whose content the trade kit shows, and which can be
// shared with `shareTitle` and the picture at `thumbnail`.
class QVGoodesDetailWebViewController : public WebViewController {
public:
    // The title and the picture address the page is shared with.
    std::string shareTitle;
    std::string thumbnail;

protected:
    QVGoodesDetailWebViewController() = default;
    friend class ui::ViewController;
};
