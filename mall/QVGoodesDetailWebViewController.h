#pragma once

#include "web/QVWebViewController.h"

#include <string>

// The product page of the mall: a web page whose content the trade kit shows (or the product
// `itemId`), which can be shared with `shareTitle` and the picture at `thumbnail`.
class QVGoodesDetailWebViewController : public QVWebViewController {
public:
    // The title and the picture address the page is shared with.
    std::string shareTitle;
    std::string thumbnail;

    const std::string& itemId() const { return itemId_; }
    void setItemId(const std::string& itemId) { itemId_ = itemId; }
    // The comment the page opens scrolled to.
    void setFloor(long floor, long showId) {
        floor_ = floor;
        showId_ = showId;
    }
    long floor() const { return floor_; }
    long showId() const { return showId_; }

protected:
    QVGoodesDetailWebViewController() = default;
    friend class ui::ViewController;

private:
    std::string itemId_;
    long floor_ = 0;
    long showId_ = 0;
};
