/*
 * Lays out all known team labels as a grid of buttons in a scroll view and highlights the marked
 * ones. setupData gathers the labels and the marked set from the two shared stores, then has the
 * grid drawn; a rotation draws it again from the same arrays.
 */
#include "follow/PushTeamSelectVController.h"

#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"

#include <algorithm>
#include <set>

void PushTeamSelectVController::viewDidLoad() {
    // The base runs setupView and setupData.
    BaseViewController::viewDidLoad();
}

void PushTeamSelectVController::setupView() {
    const auto root = view();
    using namespace ui::Autoresizing;
    scrollV_ = ui::ScrollView::create(root->bounds());
    scrollV_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    ui::bindBackgroundColor(scrollV_, "BG");
    root->addSubview(scrollV_);
    setTitle("推送标签");
}

void PushTeamSelectVController::setupData() {
    const auto& store = AttentionTeamManager::sharedManager();
    dataAllArr_ = store.teamALlHotLabel;
    auto marked = KRTOnlyCara::sharedInstance().checkoutOnlyCaraPushLabels();
    // A label counts as marked when either source has it, so the two are joined here.
    marked.insert(store.teamHotLabels.begin(), store.teamHotLabels.end());
    dataSelectArr_.assign(marked.begin(), marked.end());
    screatHotLabelsInScrollV();
}

void PushTeamSelectVController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    BaseViewController::didRotateFromInterfaceOrientation(from);
    // Button frames are worked out from the view's width, so they have to be computed again after
    // a turn.
    screatHotLabelsInScrollV();
}

void PushTeamSelectVController::screatHotLabelsInScrollV() {
    if (!scrollV_) return;
    const double width = view()->bounds().size.width;
    // Sizes are cut to whole points. A width of 320 gives buttons 64 wide and 49 high with gaps of
    // 13, so four fit in a row, at x = 13, 90, 167 and 244.
    const double buttonWidth = static_cast<int>(width / 5);
    const double gap = static_cast<int>(width / 24);
    const double buttonHeight = buttonWidth - 15;
    const auto subviews = scrollV_->subviews();
    // Clears the previous grid, or each redraw would stack new buttons on the old ones. The loop
    // runs over a copy because removal changes the scroll view's own list.
    for (const auto& subview : subviews) subview->removeFromSuperview();

    const auto& store = AttentionTeamManager::sharedManager();
    double x = gap;
    double y = gap;
    for (std::size_t index = 0; index < dataAllArr_.size(); ++index) {
        const auto& label = dataAllArr_[index];
        const auto button = ui::Button::create(ui::ButtonType::System);
        button->setFrame(gfx::Rect{x, y, buttonWidth, buttonHeight});
        button->setTitle(label, ui::ControlStates::Normal);
        button->titleLabel()->setNumberOfLines(0);
        button->titleLabel()->setFont(gfx::Font::boldSystemFont(16));
        button->setTitleColor(gfx::Color::white(), ui::ControlStates::Selected);
        button->setTitleColor(gfx::Color::rgb255(240, 240, 240), ui::ControlStates::Normal);
        button->setTag(static_cast<long>(index));
        const std::weak_ptr<PushTeamSelectVController> weak = sharedAs<PushTeamSelectVController>();
        button->addTarget(
            weak,
            [weak](ui::Control&) {
                if (const auto self = weak.lock()) self->btnEvent();
            },
            ui::ControlEvent::TouchUpInside);
        // The store is asked again at each redraw, so a label can be highlighted without being in
        // dataSelectArr_.
        const bool marked = std::find(dataSelectArr_.begin(), dataSelectArr_.end(), label) != dataSelectArr_.end() ||
                            store.teamCutomHavingCluster(label);
        button->setBackgroundColor(marked ? gfx::Color::rgb255(103, 178, 250) : gfx::Color::rgb255(200, 200, 200));
        button->setSelected(marked);
        scrollV_->addSubview(button);
        x += buttonWidth + gap;
        // Wraps when the next button would cross the right edge: at width 320 the fifth would
        // start at 321.
        if (x + buttonWidth > width) {
            x = gap;
            y += buttonHeight + gap;
        }
    }
    // Here y is the top of the row the next button would use. Four labels at width 320 give 75 +
    // 13 + 49 = 137, which includes room for one empty row.
    scrollV_->setContentSize(gfx::Size{width, y + gap + buttonHeight});
}

void PushTeamSelectVController::btnEvent() {}
