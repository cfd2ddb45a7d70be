/*
 * Wraps the report form in a page of its own: viewDidLoad creates the form as a child controller,
 * hands it the comment or post, and adds a bar button that makes it send. The opener has to set
 * the target before the view loads, because it is passed on only there.
 */
#include "comments/ReportViewController.h"

#include "comments/RepostTableVController.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"

void ReportViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::clear());
    form_ = ui::TableViewController::create<RepostTableVController>();
    // The form turns its target into text once, in its own viewDidLoad, so both are handed over
    // before its view is used.
    form_->reportComment = reportComment_;
    form_->bbsPostModel = bbsPostModel_;
    addChildViewController(form_);
    form_->view()->setFrame(view()->bounds());
    form_->view()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(form_->view());
    // Held weakly, so the button does not keep the form alive and a tap after it is gone does
    // nothing.
    const std::weak_ptr<RepostTableVController> weakForm = form_;
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTitle("发送", ui::BarButtonItemStyle::Plain, weakForm, [weakForm](ui::BarButtonItem&) {
            if (const auto form = weakForm.lock()) form->sendReportEvent();
        }));
    // After the bar item: the title change makes the navigation bar show it.
    setTitle("举报");
}
