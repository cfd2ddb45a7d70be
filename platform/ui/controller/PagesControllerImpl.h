/*
 * Shows one child screen per page in a horizontal paging scroll view, with selected_ naming the
 * page whose controller gets the appearance calls. A selection comes from setSelectedIndex(),
 * called by code or a title tap, or from pagesSettled() after a swipe; both go through select(),
 * which makes those calls. layoutContent() runs on scrolling as well as from the container's
 * layout callback, and loads page views as they come into view. Before loadView() has created the
 * scroll view it does nothing.
 */
#pragma once

// The definitions of the paging container, for the explicit instantiations of
// PagesControllerOn (the platform's in PagesController.cpp; an application's own base in its
// paging base's source).

#include "platform/ui/controller/PagesController.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ContainerView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace ui {

// The container owns this delegate, so the pointer back is weak, and a scroll event that arrives
// after the container is gone does nothing.
template <class Base>
class PagesControllerOn<Base>::PagingDelegate : public ScrollViewDelegate {
public:
    explicit PagingDelegate(std::weak_ptr<PagesControllerOn> owner) : owner_(std::move(owner)) {}
    void scrollViewDidScroll(ScrollView&) override {
        if (auto owner = owner_.lock()) owner->layoutContent();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override {
        if (auto owner = owner_.lock()) owner->pagesSettled();
    }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool decelerate) override {
        // The pages are still moving; scrollViewDidEndDecelerating() reports the end instead.
        if (decelerate) return;
        if (auto owner = owner_.lock()) owner->pagesSettled();
    }

private:
    std::weak_ptr<PagesControllerOn> owner_;
};

template <class Base>
void PagesControllerOn<Base>::loadView() {
    std::weak_ptr<PagesControllerOn> weak = this->template sharedAs<PagesControllerOn>();
    auto container = ContainerView::create(Screen::mainScreen().bounds(), [weak] {
        if (auto self = weak.lock()) self->layoutContent();
    });
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    this->setView(container);
    titleBar_ = View::create();
    container->addSubview(titleBar_);
    scroll_ = ScrollView::create();
    scroll_->setPagingEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setScrollsToTop(false);
    scroll_->setBounces(false);
    pagingDelegate_ = std::make_shared<PagingDelegate>(weak);
    scroll_->setDelegate(pagingDelegate_);
    container->addSubview(scroll_);
    rebuildTitles();
    layoutContent();
}

template <class Base>
std::shared_ptr<ScrollView> PagesControllerOn<Base>::scrollView() {
    this->view();
    return scroll_;
}

template <class Base>
std::shared_ptr<Button> PagesControllerOn<Base>::titleButton(long index) const {
    if (index < 0 || index >= static_cast<long>(titles_.size())) return nullptr;
    return titles_[static_cast<std::size_t>(index)];
}

template <class Base>
std::vector<std::shared_ptr<ViewController>> PagesControllerOn<Base>::childrenForAppearance() const {
    auto selected = selectedViewController();
    if (!selected) return {};
    return {selected};
}

template <class Base>
std::shared_ptr<ViewController> PagesControllerOn<Base>::selectedViewController() const {
    const auto& list = this->childViewControllers();
    // -1 stands for no selection, so an empty container gives null.
    if (selected_ < 0 || selected_ >= static_cast<long>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(selected_)];
}

// Replaces all pages and selects the first, without calling didSelectIndex(). The old selected
// screen's disappearance begins before its view is removed and ends after it; the new one's
// appearance spans the layout that puts its view in place.
template <class Base>
void PagesControllerOn<Base>::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers) {
    const bool visible = this->appearance() == ViewController::Appearance::Appeared || this->appearance() == ViewController::Appearance::Appearing;
    auto previous = selectedViewController();
    if (visible && previous) previous->beginAppearanceTransition(false, false);
    // A copy, since removing a child changes the live list.
    for (const auto& old : std::vector<std::shared_ptr<ViewController>>(this->childViewControllers())) {
        old->willMoveToParentViewController(nullptr);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        old->removeFromParentViewController();
    }
    if (visible && previous) previous->endAppearanceTransition();
    auto self = this->template sharedAs<PagesControllerOn>();
    for (const auto& c : controllers) {
        // Skipped entries take no page: A, null, B makes B page 1.
        if (!c) continue;
        this->addChildViewController(c);
        c->didMoveToParentViewController(self);
    }
    selected_ = this->childViewControllers().empty() ? -1 : 0;
    rebuildTitles();
    if (scroll_) scroll_->setContentOffset({0, 0});
    auto next = selectedViewController();
    if (visible && next) next->beginAppearanceTransition(true, false);
    layoutContent();
    if (visible && next) next->endAppearanceTransition();
}

template <class Base>
void PagesControllerOn<Base>::setTopBarHeight(double height) {
    topBarHeight_ = std::max(0.0, height);
    layoutContent();
}

template <class Base>
void PagesControllerOn<Base>::setCustomHeaderView(std::shared_ptr<View> view) {
    if (customHeader_) customHeader_->removeFromSuperview();
    customHeader_ = std::move(view);
    rebuildTitles();
    layoutContent();
}

template <class Base>
void PagesControllerOn<Base>::rebuildTitles() {
    if (!titleBar_) return;
    for (const auto& b : titles_) b->removeFromSuperview();
    titles_.clear();
    // With a custom header no title buttons are made, and titles_ stays empty.
    if (customHeader_) {
        titleBar_->addSubview(customHeader_);
        return;
    }
    std::weak_ptr<PagesControllerOn> weak = this->template sharedAs<PagesControllerOn>();
    const auto& list = this->childViewControllers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto button = Button::create(ButtonType::Custom);
        button->setTitle(list[i]->title(), ControlStates::Normal);
        const long index = static_cast<long>(i);
        // Each button keeps the index it was built with, which stays right because
        // setViewControllers() rebuilds the buttons along with the list. didSelectIndex() is
        // called here because setSelectedIndex() does not call it itself.
        button->addTarget(std::function<void()>([weak, index] {
                              auto self = weak.lock();
                              if (!self || index == self->selected_) return;
                              self->setSelectedIndex(index, true);
                              self->didSelectIndex(index);
                          }),
                          ControlEvent::TouchUpInside);
        titleBar_->addSubview(button);
        titles_.push_back(button);
    }
}

template <class Base>
void PagesControllerOn<Base>::layoutContent() {
    if (!this->isViewLoaded() || !scroll_) return;
    const gfx::Rect b = this->view()->bounds();
    // A custom header keeps its own height above the pages; the title bar is topBarHeight high.
    const double barHeight = customHeader_ ? customHeader_->frame().height() : topBarHeight_;
    titleBar_->setFrame({0, 0, b.width(), barHeight});
    if (customHeader_) customHeader_->setFrame(titleBar_->bounds());
    // A width of 320 and four titles give 80 each, with the third at x 160.
    const double w = titles_.empty() ? 0 : b.width() / static_cast<double>(titles_.size());
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        titles_[i]->setFrame({w * static_cast<double>(i), 0, w, topBarHeight_});
        titles_[i]->setSelected(static_cast<long>(i) == selected_);
    }
    const gfx::Rect pages{0, barHeight, b.width(), std::max(0.0, b.height() - barHeight)};
    if (scroll_->frame() != pages) scroll_->setFrame(pages);
    const auto& list = this->childViewControllers();
    scroll_->setContentSize({pages.width() * static_cast<double>(list.size()), pages.height()});
    // Pages in view (and the selected one) have their views in place.
    const gfx::Rect visible = scroll_->bounds();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const gfx::Rect frame{pages.width() * static_cast<double>(i), 0, pages.width(), pages.height()};
        const bool wanted = static_cast<long>(i) == selected_ || frame.intersects(visible);
        // Pages that have not come into view stay unloaded; loaded ones out of view still get
        // their frame, so they fit after a size change.
        if (!wanted && !list[i]->isViewLoaded()) continue;
        auto page = list[i]->view();
        if (wanted && page->superview() != scroll_) scroll_->addSubview(page);
        page->setFrame(frame);
    }
}

// Callers check the range first. The new view is loaded before its appearance begins, and laid out
// between the begin and end calls. Off screen, the index and layout change without appearance
// calls.
template <class Base>
void PagesControllerOn<Base>::select(long index) {
    if (index == selected_) return;
    auto old = selectedViewController();
    selected_ = index;
    auto next = selectedViewController();
    const bool visible = this->appearance() == ViewController::Appearance::Appeared || this->appearance() == ViewController::Appearance::Appearing;
    if (next && this->isViewLoaded()) next->view();
    if (visible && old) old->beginAppearanceTransition(false, false);
    if (visible && next) next->beginAppearanceTransition(true, false);
    layoutContent();
    if (visible && old) old->endAppearanceTransition();
    if (visible && next) next->endAppearanceTransition();
}

template <class Base>
void PagesControllerOn<Base>::setSelectedIndex(long index, bool animated) {
    if (index < 0 || index >= static_cast<long>(this->childViewControllers().size())) return;
    // Does nothing for the current index, but the scroll below still runs and brings that page
    // back into line.
    select(index);
    // scrollToIndex() has no animation argument, so the request travels in this field and also
    // reaches the base when an override calls it.
    animatedScroll_ = animated;
    scrollToIndex(index, selectedViewController());
}

template <class Base>
void PagesControllerOn<Base>::scrollToIndex(long index, const std::shared_ptr<ViewController>& /*controller*/) {
    auto scroll = scrollView();
    scroll->setContentOffset({scroll->bounds().width() * static_cast<double>(index), 0}, animatedScroll_);
}

// Picks the nearest page: offset 330 at width 320 gives 1. When a title tap has already selected
// that page the index matches, so didSelectIndex() is not called a second time.
template <class Base>
void PagesControllerOn<Base>::pagesSettled() {
    const double w = scroll_->bounds().width();
    // Avoids dividing by zero while the scroll view has no width.
    if (w <= 0) return;
    const long index = std::lround(scroll_->contentOffset().x / w);
    if (index == selected_ || index < 0 || index >= static_cast<long>(this->childViewControllers().size())) return;
    select(index);
    didSelectIndex(index);
}

}  // namespace ui
