/*
 * Puts a bar of segment buttons into a pull table's header and passes its selection on. The bar is
 * built by the first call that finds none and reused by later ones. The opening segment goes out
 * 0-based through the caller's block, while btnSelectIndexAction hands on the index it is given,
 * unchanged.
 */
#include "stats/PullTableVSegment.h"

#include "platform/ui/app/Device.h"
#include "platform/ui/controls/ControlTypes.h"

namespace {

gfx::Color grey(int level) { return gfx::Color::rgb255(level, level, level); }

// Up to this many segments share the bar's width; more scroll.
std::size_t flatLimit() {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 10 : 5;
}

}  // namespace

void PullTableVSegment::creatPullTableVHeadVWithNameList(const std::vector<std::string>& names,
                                                         const SegmentBlock& block) {
    if (!switchBtn_) buildBar(names);
    setTableHeaderView(switchBtn_);
    // The bar counts from 1 and the block from 0, so a selectIndex of 1 arrives as 0.
    if (block) block(switchBtn_->selectIndex - 1);
}

void PullTableVSegment::buildBar(const std::vector<std::string>& names) {
    switchBtn_ = DWBtnSelectView::create({0, 0, bounds().size.width, kBarHeight}, sharedAs<DWBtnTitleDelete>());
    switchBtn_->duration = 0.2f;
    switchBtn_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // The limit itself still fits: on a phone five names share the width and a sixth makes the bar
    // scroll.
    if (names.size() <= flatLimit()) switchBtn_->btnNameDataWithArr(names);
    else switchBtn_->btnNameDataInScrollVWithArr(names);

    switchBtn_->setBackgroundColor(grey(240));
    if (switchBtn_->scrollV) switchBtn_->scrollV->setBackgroundColor(grey(200));
    if (switchBtn_->btnsBGV) switchBtn_->btnsBGV->setBackgroundColor(grey(240));
    if (const auto& selection = switchBtn_->selcetBGV) {
        selection->setBackgroundColor(grey(250));
        // The children are copied into a vector first, because removing one changes the list being
        // walked.
        for (const auto& inner : std::vector(selection->subviews())) inner->removeFromSuperview();
    }
    for (const auto& subview : subviews()) {
        if (subview->tag() == DWBtnSelectView::kFilledStripTag) subview->setBackgroundColor(gfx::Color::rgb255(208, 230, 238));
    }
    for (long tag = 1; tag <= switchBtn_->countsTitle(); ++tag) {
        if (const auto button = switchBtn_->getBtnIndex(tag)) button->setTitleColor(grey(200), ui::ControlStates::Selected);
    }
}

void PullTableVSegment::btnSelectIndexAction(long index) {
    if (switchBtnSelectBlock_) switchBtnSelectBlock_(index);
}
