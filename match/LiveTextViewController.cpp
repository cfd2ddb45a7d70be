/*
 * Builds a white, titled page when its view loads and puts a head 140 points high at the top,
 * which stretches with the page's width.
 */
#include "match/LiveTextViewController.h"

#include "match/LiveTextHeadV.h"

void LiveTextViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("比分直播");
    view()->setBackgroundColor(gfx::Color::white(1));
    headView = LiveTextHeadV::create({0, 0, view()->bounds().size.width, 140});
    headView->setBackgroundColor(gfx::Color::white(0.9));
    headView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view()->addSubview(headView);
}
