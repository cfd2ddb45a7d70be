/*
 * Holds the three views of a message page, each built by its getter on first use and kept for
 * later calls.
 */
#pragma once

#include "ui/QVViewController.h"

#include <memory>

class QVLabel;
namespace ui {
class WebView;
}

// A page skeleton for one message's content: title, date and a web view below them.
class QVUserMessageContentViewController : public QVViewController {
public:
    void viewDidLoad() override;

    const std::shared_ptr<QVLabel>& titleLabel();
    const std::shared_ptr<QVLabel>& dateLabel();
    const std::shared_ptr<ui::WebView>& webView();
    // The setters only swap the held pointer: adding the view to the page and placing it is left
    // to the caller. Given a view, the getter returns it and builds nothing.
    void setTitleLabel(std::shared_ptr<QVLabel> label) { titleLabel_ = std::move(label); }
    void setDateLabel(std::shared_ptr<QVLabel> label) { dateLabel_ = std::move(label); }
    void setWebView(std::shared_ptr<ui::WebView> view) { webView_ = std::move(view); }

protected:
    QVUserMessageContentViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<QVLabel> titleLabel_;
    std::shared_ptr<QVLabel> dateLabel_;
    std::shared_ptr<ui::WebView> webView_;
};
