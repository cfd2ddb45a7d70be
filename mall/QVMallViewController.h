#pragma once

#include "ui/BaseViewController.h"

// The mall home with its "商城" (0) and "团购" (1) pages.
class QVMallViewController : public BaseViewController {
public:
    long showIndex() const { return showIndex_; }
    // The page shown first.
    void setShowIndex(long index) { showIndex_ = index; }

protected:
    QVMallViewController() = default;
    friend class ui::ViewController;

private:
    long showIndex_ = 0;
};
