/*
 * Sets up the shopping guide screen: its two pages, the segmented title that switches them, the
 * feedback button and the floating order and cart buttons. viewDidLoad resets the search state,
 * hands the pages to the base class, builds the search and the title, and selects the starting
 * page last. A tap on a segment goes to setSelectedIndex, while scrollToIndex and didSelectIndex
 * report a page change to pageShown, which brings the segment in line and logs the page. The
 * search and the pop-up banner work on the same object's state.
 */
#include "mall/QVMallViewController.h"

#include "account/QVFeedbackPushObject.h"
#include "core/ColorExtensions.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVGroupBuyingViewController.h"
#include "mall/QVMallHomeViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"

namespace {

constexpr double kSegmentWidth = 160;
constexpr double kSegmentHeight = 30;
// The floating box is exactly two buttons wide, 2 * 50 = 100, so the two widths have to change
// together.
constexpr double kFloatingWidth = 100;
constexpr double kFloatingHeight = 40;
constexpr double kFloatingMargin = 16;
constexpr double kFloatingButtonWidth = 50;
constexpr double kFloatingSeparator = 0.5;

}  // namespace

// Pairs with the addObserver call in viewDidLoad, which registered under the same `this` pointer.
QVMallViewController::~QVMallViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// Created on first use and kept, so viewDidLoad sets the callback on the same page object that it
// then gives to the base class.
const std::shared_ptr<QVMallHomeViewController>& QVMallViewController::mallVc() {
    if (!mallVc_) {
        mallVc_ = ui::ViewController::create<QVMallHomeViewController>();
        mallVc_->setTitle("商城");
    }
    return mallVc_;
}

const std::shared_ptr<QVGroupBuyingViewController>& QVMallViewController::groupBuyingVc() {
    if (!groupBuyingVc_) {
        groupBuyingVc_ = ui::ViewController::create<QVGroupBuyingViewController>();
        groupBuyingVc_->setTitle("团购");
    }
    return groupBuyingVc_;
}

void QVMallViewController::viewDidLoad() {
    QVPagesViewController::viewDidLoad();
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setBool(true, kVisitKey);
    // The answer comes back through a callback that checks that this screen is still in front
    // before it shows a banner.
    requestPopBanner();
    isCanDisplaySearchHistory = true;
    searchList.clear();
    historyList.clear();
    if (const auto stored = defaults.arrayForKey(kSearchHistoryKey)) {
        // Stored entries that are not strings are skipped, since get<std::string>() would throw on
        // them.
        for (const auto& keyword : *stored)
            if (keyword.is_string()) historyList.push_back(keyword.get<std::string>());
    }
    page = 1;
    sort = "default";
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    // Lets the home page move the user to the group-buying page, index 1, without knowing this
    // controller. The pointer is weak because this controller owns the home page that keeps the
    // block.
    mallVc()->switchToGroup = [weak] {
        if (const auto self = weak.lock()) self->setSelectedIndex(1, true);
    };
    setViewControllers({mallVc(), groupBuyingVc()});
    setTopBarHeight(0);
    setupSearch();
    // When the keyboard goes away, the results table gets a fixed bottom inset of
    // kKeyboardHiddenInset, for its content and its scroll bars alike.
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kKeyboardWillHideNotification,
                                                         [weak](const fnd::Notification&) {
                                                             const auto self = weak.lock();
                                                             // The block may run after the controller is gone or
                                                             // while there is no search controller, and does
                                                             // nothing then.
                                                             if (!self || !self->displayController) return;
                                                             auto& table = *self->displayController->searchResultsTableView();
                                                             table.setContentInset({0, 0, kKeyboardHiddenInset, 0});
                                                             table.setScrollIndicatorInsets({0, 0, kKeyboardHiddenInset, 0});
                                                         });
    setupTitleAndButtons();
    // Added after the pages and the search are set up, since a later subview lies above its
    // earlier siblings.
    view()->addSubview(suspensionView());
    // Comes last, so the pages and the segmented control exist when the starting page is chosen;
    // no animation, as the screen is just opening.
    setSelectedIndex(showIndex_, false);
}

void QVMallViewController::setupTitleAndButtons() {
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("icon_feedback_access"), ui::BarButtonItemStyle::Plain, weak,
        [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock())
                QVFeedbackPushObject::performPushAfterRequestWithViewController(self, "2");
        }));
    segmentControl = ui::SegmentedControl::create(std::vector<std::string>{"商城", "团购"});
    segmentControl->setFrame({0, 0, kSegmentWidth, kSegmentHeight});
    // Starts on the same index that viewDidLoad selects at its end, so title and page agree from
    // the beginning.
    segmentControl->setSelectedSegmentIndex(showIndex_);
    segmentControl->addTarget(
        weak,
        std::function<void(ui::Control&)>([weak](ui::Control& control) {
            const auto self = weak.lock();
            // The target receives a plain ui::Control, so the cast is needed to read the chosen
            // segment; its number is used directly as the page index.
            const auto* segments = dynamic_cast<ui::SegmentedControl*>(&control);
            if (self && segments) self->setSelectedIndex(segments->selectedSegmentIndex(), true);
        }),
        ui::ControlEvent::ValueChanged);
    navigationItem().setTitleView(segmentControl);
}

const std::shared_ptr<ui::View>& QVMallViewController::suspensionView() {
    if (suspensionView_) return suspensionView_;
    const auto size = view()->bounds().size;
    // Sits in the lower left corner: in a view 600 high the top is 600 - 16 - 40 = 544. The
    // flexible top margin keeps the distance to the bottom when the height changes.
    suspensionView_ = ui::View::create({kFloatingMargin, size.height - kFloatingMargin - kFloatingHeight, kFloatingWidth,
                                        kFloatingHeight});
    suspensionView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    suspensionView_->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
    suspensionView_->layer()->setCornerRadius(6);
    const std::weak_ptr<QVMallViewController> weak = sharedAs<QVMallViewController>();
    auto orders = ui::Button::create({0, 0, kFloatingButtonWidth, kFloatingHeight});
    orders->setImage(gfx::ImageLibrary::shared().imageNamed("icon_shop_order"), ui::ControlStates::Normal);
    orders->addTarget(weak, std::function<void()>([weak] {
                          if (const auto self = weak.lock()) QVALiTradeHelper::openMyOrdersWithMyWebViewController(self);
                      }),
                      ui::ControlEvent::TouchUpInside);
    // Begins where the orders button ends, at x = 50, and fills the right half.
    auto cart = ui::Button::create({kFloatingButtonWidth, 0, kFloatingButtonWidth, kFloatingHeight});
    cart->setImage(gfx::ImageLibrary::shared().imageNamed("icon_shop_car"), ui::ControlStates::Normal);
    cart->addTarget(weak, std::function<void()>([weak] {
                        if (const auto self = weak.lock()) QVALiTradeHelper::openShopCarWithViewController(self);
                    }),
                    ui::ControlEvent::TouchUpInside);
    // Lies on the left edge of the cart button and is added after both buttons, so neither covers
    // it.
    auto separator = ui::View::create({kFloatingButtonWidth, 0, kFloatingSeparator, kFloatingHeight});
    separator->setBackgroundColor(colorWithHex("#B8B8B8", 1));
    suspensionView_->addSubview(orders);
    suspensionView_->addSubview(cart);
    suspensionView_->addSubview(separator);
    return suspensionView_;
}

void QVMallViewController::scrollToIndex(long index, const std::shared_ptr<ui::ViewController>& controller) {
    // The base class moves first; the title and the log follow with the same index.
    QVPagesViewController::scrollToIndex(index, controller);
    pageShown(index);
}

void QVMallViewController::didSelectIndex(long index) { pageShown(index); }

void QVMallViewController::pageShown(long index) {
    // The control is null until setupTitleAndButtons has run, and a page change may be reported
    // before that.
    if (segmentControl) segmentControl->setSelectedSegmentIndex(index);
    logWithName(index == 0 ? "商城-首页" : "商城-团购");
}

void QVMallViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation) {
    // Installs the same control again after a rotation, so the chosen segment is kept.
    if (segmentControl) navigationItem().setTitleView(segmentControl);
}
