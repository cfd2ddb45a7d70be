/*
 * Lays out a message page from top to bottom, each view made and added on its first request. The
 * web view's getter asks for the date label, and the date label's asks for the title label, so
 * whichever is requested first, those above it already have frames to measure from. Frames are
 * computed once, at creation.
 */
#include "account/QVUserMessageContentViewController.h"

#include "platform/ui/web/WebView.h"
#include "ui/QVLabel.h"

namespace {

constexpr double kContentPageMargin = 10;

}  // namespace

void QVUserMessageContentViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    titleLabel();
    dateLabel();
    webView();
}

const std::shared_ptr<QVLabel>& QVUserMessageContentViewController::titleLabel() {
    if (titleLabel_) return titleLabel_;
    titleLabel_ = QVLabel::create({kContentPageMargin, kContentPageMargin, view()->bounds().size.width - 2 * kContentPageMargin, 20});
    titleLabel_->setFont(gfx::Font::systemFont(17));
    titleLabel_->setBackgroundColor(gfx::Color::darkGray());
    view()->addSubview(titleLabel_);
    return titleLabel_;
}

const std::shared_ptr<QVLabel>& QVUserMessageContentViewController::dateLabel() {
    if (dateLabel_) return dateLabel_;
    const auto title = titleLabel()->frame();
    dateLabel_ = QVLabel::create({kContentPageMargin, title.origin.y + title.size.height + kContentPageMargin, title.size.width, 16});
    dateLabel_->setFont(gfx::Font::systemFont(13));
    dateLabel_->setTextColor(gfx::Color::lightGray());
    view()->addSubview(dateLabel_);
    return dateLabel_;
}

const std::shared_ptr<ui::WebView>& QVUserMessageContentViewController::webView() {
    if (webView_) return webView_;
    const auto date = dateLabel()->frame();
    const auto bounds = view()->bounds();
    // On a page 480 high the title spans 10 to 30 and the date 40 to 56, so top is 66 and the web
    // view gets 480 - 66 - 10 = 404.
    const double top = date.origin.y + date.size.height + kContentPageMargin;
    webView_ = ui::WebView::create(
        {kContentPageMargin, top, bounds.size.width - 2 * kContentPageMargin, bounds.size.height - top - kContentPageMargin});
    view()->addSubview(webView_);
    return webView_;
}
