#pragma once

#include "platform/ui/controller/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class Button;
class ScrollView;
class ScrollViewDelegate;

// The paging container: a top bar (topBarHeight high: one title button per controller; or a
// custom header view in its place, as high as the header's own frame) over a horizontal
// paging scroll view with one page per controller. The selected page's controller gets the appearance calls (a change sends, without
// animation: old viewWillDisappear, new viewWillAppear, old viewDidDisappear, new
// viewDidAppear). setSelectedIndex(i, animated) and a tap on a title call the virtual
// scrollToIndex(i, controller), whose default scrolls the pages there (animated as asked);
// a swipe that settles on another page selects it and calls didSelectIndex(i).
//
// The container derives from `Base`, a view controller class: the platform's own is
// PagesController (on ViewController); an application whose paging screens need its own base
// screen's behaviour instantiates PagesControllerOn<ItsBase> (definitions in
// PagesControllerImpl.h, explicitly instantiated once by the application).
template <class Base>
class PagesControllerOn : public Base {
public:
    std::string className() const override {
        return this->registeredClassName().empty() ? "PagesViewController" : this->registeredClassName();
    }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return this->childViewControllers(); }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers);
    double topBarHeight() const { return topBarHeight_; }
    void setTopBarHeight(double height);
    const std::shared_ptr<View>& customHeaderView() const { return customHeader_; }
    void setCustomHeaderView(std::shared_ptr<View> view);
    long selectedIndex() const { return selected_; }
    void setSelectedIndex(long index, bool animated);
    std::shared_ptr<ViewController> selectedViewController() const;

    std::shared_ptr<ScrollView> scrollView();
    // The title button of a page (none with a custom header or out of range).
    std::shared_ptr<Button> titleButton(long index) const;

    // Moves the pages to `index`; override to add to it (call the base to scroll).
    virtual void scrollToIndex(long index, const std::shared_ptr<ViewController>& controller);
    // After the selection changed by a swipe or a title tap.
    virtual void didSelectIndex(long /*index*/) {}

    void loadView() override;
    void layoutContent();

protected:
    PagesControllerOn() = default;
    friend class ViewController;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    class PagingDelegate;
    void select(long index);
    void pagesSettled();
    void rebuildTitles();

    std::shared_ptr<ScrollView> scroll_;
    std::shared_ptr<ScrollViewDelegate> pagingDelegate_;
    std::shared_ptr<View> titleBar_;
    std::vector<std::shared_ptr<Button>> titles_;
    std::shared_ptr<View> customHeader_;
    double topBarHeight_ = 44;
    long selected_ = -1;
    bool animatedScroll_ = false;
};

extern template class PagesControllerOn<ViewController>;

// The platform's paging container.
class PagesController : public PagesControllerOn<ViewController> {
public:
    static std::shared_ptr<PagesController> create() { return ViewController::create<PagesController>(); }

protected:
    PagesController() = default;
    friend class ViewController;
};

}  // namespace ui
