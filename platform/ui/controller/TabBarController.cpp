/*
 * Shows one selected child at a time, with the tab bar above its view. Taps come in through
 * userSelectIndex, which consults the delegate, and code comes in through setSelectedIndex or
 * setSelectedViewController; they meet in switchTo. That changes selected_, then exchanges the
 * views between the begin and end calls of the appearance transition. layoutContent adds the
 * missing views and sets the frames, so it can be run again whenever something changes. The bar
 * keeps its own copy of the selected index, which must be updated along with selected_.
 */
#include "platform/ui/controller/TabBarController.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ContainerView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBar.h"
#include "platform/ui/controller/TabBarItem.h"
#include "platform/ui/core/View.h"

#include <algorithm>

namespace ui {

using TabOp = TabBarControllerDelegate::Op;

void TabBarController::loadView() {
    // The controller keeps the container and the container's callback refers back, so the
    // reference is weak.
    std::weak_ptr<TabBarController> weakSelf = sharedAs<TabBarController>();
    auto container = ContainerView::create(Screen::mainScreen().bounds(), [weakSelf] {
        if (auto self = weakSelf.lock()) self->layoutContent();
    });
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Set before the two calls below, because layoutContent works on view() and returns early
    // while no view is loaded.
    setView(container);
    makeTabBar();
    layoutContent();
}

// Runs its body once. The frame is a first guess from the screen; layoutContent later replaces it
// with one from the container's bounds.
void TabBarController::makeTabBar() {
    if (tabBar_) return;
    const gfx::Rect screen = Screen::mainScreen().bounds();
    tabBar_ = TabBar::create({0, screen.height() - TabBar::kHeight, screen.width(), TabBar::kHeight});
    std::weak_ptr<TabBarController> weak = sharedAs<TabBarController>();
    // The controller owns the bar, which stores this handler, so a strong capture would keep both
    // alive.
    tabBar_->setSelectionHandler([weak](long index) {
        if (auto self = weak.lock()) self->userSelectIndex(index);
    });
    // Children may have been set before the bar existed, when itemsChanged had nothing to fill.
    itemsChanged();
}

// The bar exists without the controller's view: styling it loads no screen.
const std::shared_ptr<TabBar>& TabBarController::tabBar() {
    makeTabBar();
    return tabBar_;
}

void TabBarController::willShowChildScreens() { layoutContent(); }

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
    auto selected = selectedViewController();
    if (!selected) return {};
    return {selected};
}

// Null when selected_ is -1 or no longer fits the list, so callers must check the result.
std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    const auto& list = childViewControllers();
    if (selected_ < 0 || selected_ >= static_cast<long>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(selected_)];
}

// Drops the children not in the new list, adopts the new ones, works out the selection again and
// exchanges the shown views. `previous` is held strongly, so a removed child lives long enough to
// get its disappearance calls.
void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers, bool /*animated*/) {
    auto previous = selectedViewController();
    // Goes through a copy, since removeFromParentViewController changes the list of children.
    for (const auto& old : std::vector<std::shared_ptr<ViewController>>(childViewControllers())) {
        if (std::find(controllers.begin(), controllers.end(), old) != controllers.end()) continue;
        old->willMoveToParentViewController(nullptr);
        // isViewLoaded is asked before view(), so that removing a child does not load its screen.
        if (old->isViewLoaded() && old->view()->superview() && isViewLoaded() && old->view()->superview() == view())
            old->view()->removeFromSuperview();
        old->removeFromParentViewController();
    }
    auto self = sharedAs<TabBarController>();
    std::vector<std::shared_ptr<ViewController>> ordered;
    for (const auto& c : controllers) {
        // Null and repeated entries are skipped: {A, null, A, B} becomes {A, B}.
        if (!c || std::find(ordered.begin(), ordered.end(), c) != ordered.end()) continue;
        // A child that stays gets no second round of parent calls.
        if (c->parentViewController() != self) {
            addChildViewController(c);
            c->didMoveToParentViewController(self);
        }
        ordered.push_back(c);
    }
    // Puts kept and newly added children in the caller's order, which the adds above need not
    // give.
    children_ = ordered;
    long index = -1;
    auto kept = std::find(ordered.begin(), ordered.end(), previous);
    // The selection follows the controller, not the position: with B selected in {A, B, C}, a new
    // list {B, C} moves the index from 1 to 0.
    if (previous && kept != ordered.end()) {
        index = static_cast<long>(std::distance(ordered.begin(), kept));
    } else if (!ordered.empty()) {
        // The selected controller is gone, so its position is kept if it fits: from {A, B, C} with
        // B selected, {A, C} selects C at 1, while {A} falls back to 0. An empty list leaves -1.
        index = selected_ >= 0 && selected_ < static_cast<long>(ordered.size()) ? selected_ : 0;
    }
    itemsChanged();
    // The old selection may be gone already: it still disappears when it was shown.
    const bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    auto next = index >= 0 ? ordered[static_cast<std::size_t>(index)] : nullptr;
    selected_ = index;
    // Needed again because itemsChanged above still passed the old index to the bar.
    if (tabBar_) tabBar_->setSelectedIndex(selected_);
    // The begin calls come before the views change and the end calls after layoutContent, which
    // gives the will and did order.
    if (visible && previous != next) {
        if (previous) previous->beginAppearanceTransition(false, false);
        if (next) next->beginAppearanceTransition(true, false);
    }
    if (previous && previous != next && previous->isViewLoaded() && previous->view()->superview()) {
        if (isViewLoaded() && previous->view()->superview() == view()) previous->view()->removeFromSuperview();
    }
    layoutContent();
    if (visible && previous != next) {
        if (previous) previous->endAppearanceTransition();
        if (next) next->endAppearanceTransition();
    }
}

// Rebuilds the bar's buttons from the children, in their order. An item without a title takes its
// controller's; a title already on the item wins.
void TabBarController::itemsChanged() {
    if (!tabBar_) return;
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& c : childViewControllers()) {
        auto item = c->tabBarItemPtr();
        if (!item->title() && !c->title().empty()) item->setTitle(c->title());
        items.push_back(item);
    }
    tabBar_->setItems(std::move(items));
    tabBar_->setSelectedIndex(selected_);
}

void TabBarController::setSelectedIndex(long index) {
    // An index out of range is ignored and the selection stays.
    if (index < 0 || index >= static_cast<long>(childViewControllers().size())) return;
    switchTo(index);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    const auto& list = childViewControllers();
    auto it = std::find(list.begin(), list.end(), controller);
    if (it != list.end()) switchTo(static_cast<long>(std::distance(list.begin(), it)));
}

// Expects an index its callers have checked. Choosing the selected tab again does nothing, so no
// appearance calls are sent.
void TabBarController::switchTo(long index) {
    if (index == selected_) return;
    // Read before selected_ changes, since selectedViewController() looks up the current index.
    auto old = selectedViewController();
    selected_ = index;
    auto next = selectedViewController();
    if (tabBar_) tabBar_->setSelectedIndex(selected_);
    const bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    if (next && showsChildScreens()) next->view();  // loads before the appearance calls
    if (visible) {
        if (old) old->beginAppearanceTransition(false, false);
        if (next) next->beginAppearanceTransition(true, false);
    }
    if (old && old->isViewLoaded() && isViewLoaded() && old->view()->superview() == view()) old->view()->removeFromSuperview();
    // Brings in the new child's view, so it is in place before the "did" calls.
    layoutContent();
    if (visible) {
        if (old) old->endAppearanceTransition();
        if (next) next->endAppearanceTransition();
    }
}

void TabBarController::userSelectIndex(long index) {
    const auto& list = childViewControllers();
    if (index < 0 || index >= static_cast<long>(list.size())) return;
    // A copy of the pointer, so the controller stays alive through the delegate calls even if the
    // list changes.
    auto controller = list[static_cast<std::size_t>(index)];
    auto d = delegate();
    // Asked for a tap on the selected tab as well; a no stops the pop to root, the switch and the
    // didSelect call.
    if (d && d->responds(TabOp::TabBarControllerShouldSelectViewController) &&
        !d->tabBarControllerShouldSelectViewController(*this, *controller))
        return;
    if (index == selected_) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(controller)) nav->popToRootViewControllerAnimated(true);
    } else {
        switchTo(index);
    }
    // Fetched again, because the delegate may have been changed during the switch.
    d = delegate();
    if (d && d->responds(TabOp::TabBarControllerDidSelectViewController)) d->tabBarControllerDidSelectViewController(*this, *controller);
}

// Looks through the whole stack, not just the top, so the bar stays hidden when further
// controllers are pushed over one that hides it.
bool TabBarController::isTabBarHidden() const {
    auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    if (!nav) return false;
    for (const auto& c : nav->viewControllers())
        if (c->hidesBottomBarWhenPushed()) return true;
    return false;
}

// Gives 49 when the child's view runs under a visible bar, else 0, as the view then ends above the
// bar or there is no bar to clear. The test must agree with `extends` in layoutContent.
double TabBarController::bottomInsetFor(const ViewController& child) const {
    if (isTabBarHidden() || !tabBar_) return 0;
    const bool extends = (child.edgesForExtendedLayout() & RectEdges::Bottom) &&
                         (tabBar_->isTranslucent() || child.extendedLayoutIncludesOpaqueBars());
    return extends ? TabBar::kHeight : 0;
}

void TabBarController::updateTabBarVisibility() { layoutContent(); }

void TabBarController::layoutContent() {
    if (!isViewLoaded() || !tabBar_) return;
    auto container = view();
    const gfx::Rect b = container->bounds();
    const bool hidden = isTabBarHidden();
    tabBar_->setFrame({0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight});
    tabBar_->setHidden(hidden);
    // The bar goes in first, because the content is inserted below it and needs it as a sibling.
    if (tabBar_->superview() != container) container->addSubview(tabBar_);
    auto selected = selectedViewController();
    // Stops before selected->view(), which would load the child's screen too early; the bar is
    // already laid out by now.
    if (!selected || !showsChildScreens()) return;
    auto content = selected->view();
    if (content->superview() != container) container->insertSubviewBelowSubview(content, tabBar_);
    const bool extends = hidden || ((selected->edgesForExtendedLayout() & RectEdges::Bottom) &&
                                    (tabBar_->isTranslucent() || selected->extendedLayoutIncludesOpaqueBars()));
    // In a container 480 high the content gets 480 when it extends under the bar or the bar is
    // hidden, and 431 otherwise.
    content->setFrame({0, 0, b.width(), extends ? b.height() : b.height() - TabBar::kHeight});
    // A navigation controller arranges its own screens; another child gets its scroll inset here.
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selected)) {
        nav->layoutContent();
    } else {
        selected->adjustScrollViewInsets(0, bottomInsetFor(*selected));
    }
}

}  // namespace ui
