#pragma once

#include "ui/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class WebView;
}  // namespace ui

// The in-app browser screen: loads the address in `data` when it is first shown, and offers
// its own way back (a "返回" bar button that pops it, or dismisses the stack it was presented in).
class WebViewController : public BaseViewController {
public:
    // The address to load.
    std::optional<std::string> data;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    // Leaves the screen: pops it, or dismisses the presented stack when it is the stack's root.
    void goBack();

protected:
    WebViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::WebView> webView_;
    bool loaded_ = false;
};
