/*
 * Runs the coin top-up screen: it loads the user's balance and the packages, lets one be chosen
 * and sends the order. setupView makes the collection view and the footer; requestGoldCoinList
 * then leads through listAnswered either to setGoldCoinModel, which fills the arrays the data
 * source methods read, or to requestFailWithError. selectedIndex ties the parts together: it
 * decides which cell has the border, which price is shown and which package payBtnAction orders.
 */
#include "coins/QVTopUpCenterViewController.h"

#include "coins/QVPaymentRequest.h"
#include "coins/QVTopUpCenterCells.h"
#include "core/ColorExtensions.h"
#include "core/Common.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/graphics/Font.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BaseScreenLinks.h"
#include "ui/SingleShowAlert.h"
#include "ui/ToastExtensions.h"

#include <cmath>

namespace {

constexpr long kUserSection = 0;
constexpr double kFooterEdge = 10;
constexpr double kPriceHeight = 24;
constexpr double kPayHeight = 44;
constexpr double kCellRatio = 0.65;

const char* kFooterIdentifier = "QVTopUpFooter";

}  // namespace

// Removes both observers, as each was added with this as its owner. Their blocks hold the screen
// weakly; a strong reference would let the notification center keep it alive, and this would not
// run.
QVTopUpCenterViewController::~QVTopUpCenterViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// Has to be done before an answer is handled: setGoldCoinModel writes to warnLabel and reloads
// collectionView without checking either.
void QVTopUpCenterViewController::setupView() {
    setTitle("Quorvex");
    auto layout = ui::CollectionViewFlowLayout::create();
    collectionView = ui::CollectionView::create(view()->bounds(), layout);
    collectionView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    ui::bindBackgroundColor(collectionView, "REPORT_TABLEBG");
    collectionView->registerCellClass<QVTopUpUserInfoCollectionViewCell>(QVTopUpUserInfoCollectionViewCell::kReuseIdentifier);
    collectionView->registerCellClass<QVTopUpMainCollectionViewCell>(QVTopUpMainCollectionViewCell::kReuseIdentifier);
    collectionView->registerSupplementaryViewClass<QVTopUpHeaderView>(ui::kCollectionElementKindSectionHeader,
                                                                      QVTopUpHeaderView::kReuseIdentifier);
    // The registered footer is a plain view that serves only as a holder; footerView, made once
    // below, is put into it when the section is shown.
    collectionView->registerSupplementaryViewClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionFooter,
                                                                               kFooterIdentifier);
    const auto self = sharedAs<QVTopUpCenterViewController>();
    collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(self)));
    view()->addSubview(collectionView);
    makeFooterView();
    const std::weak_ptr<QVTopUpCenterViewController> weakSelf = self;
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kDeviceOrientationDidChangeNotification,
                                                         [weakSelf](const fnd::Notification&) {
                                                             if (const auto me = weakSelf.lock()) me->rotateAction();
                                                         });
}

void QVTopUpCenterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    requestGoldCoinList();
    setStatisName("充值页面");
    const std::weak_ptr<QVTopUpCenterViewController> weakSelf = sharedAs<QVTopUpCenterViewController>();
    // The balance on screen is out of date after a payment, so a new answer rebuilds the user rows
    // and the packages. This load shows no waiting indicator of its own.
    fnd::NotificationCenter::defaultCenter().addObserver(this, QVPaymentRequest::kFinishedNotification,
                                                         [weakSelf](const fnd::Notification&) {
                                                             if (const auto me = weakSelf.lock()) me->requestGoldCoinList();
                                                         });
}

// Leaving the screen takes the waiting indicator down even while the list or an order is
// unanswered. An answer that comes later is still handled as long as the screen exists.
void QVTopUpCenterViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void QVTopUpCenterViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

// Stacks the parts from the top with gaps of 10: the price line takes 0 to 24, the button 34 to
// 78, and the warning starts at 88 and gets the rest of kFooterHeight, which therefore has to be
// above 88. The widths follow the footer through the autoresizing masks.
void QVTopUpCenterViewController::makeFooterView() {
    const double width = view()->bounds().size.width;
    footerView = ui::View::create({0, 0, width, kFooterHeight});
    footerView->setBackgroundColor(gfx::Color::clear());
    priceLabel = ui::Label::create({kFooterEdge, 0, width - kFooterEdge, kPriceHeight});
    priceLabel->setFont(gfx::Font::systemFont(15));
    priceLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    ui::bindTextColor(priceLabel, "TEXT");
    payBtn = ui::Button::create(gfx::Rect{kFooterEdge, kPriceHeight + kFooterEdge, width - 2 * kFooterEdge, kPayHeight});
    payBtn->setTitle("立即支付", ui::ControlStates::Normal);
    payBtn->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    payBtn->setBackgroundColor(brandThemeBlueWithAlpha(1));
    payBtn->layer()->setCornerRadius(5);
    payBtn->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    const std::weak_ptr<QVTopUpCenterViewController> weakSelf = sharedAs<QVTopUpCenterViewController>();
    payBtn->addTarget(weakSelf, [weakSelf] {
        if (const auto me = weakSelf.lock()) me->payBtnAction();
    }, ui::ControlEvent::TouchUpInside);
    const double warnTop = kPriceHeight + kFooterEdge + kPayHeight + kFooterEdge;
    warnLabel = ui::Label::create({kFooterEdge, warnTop, width - 2 * kFooterEdge, kFooterHeight - warnTop});
    warnLabel->setFont(gfx::Font::systemFont(14));
    warnLabel->setTextAlignment(gfx::TextAlignment::Center);
    warnLabel->setNumberOfLines(0);
    warnLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    ui::bindTextColor(warnLabel, "TEXT");
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{priceLabel, payBtn, warnLabel})
        footerView->addSubview(part);
}

void QVTopUpCenterViewController::requestGoldCoinList() {
    const std::weak_ptr<QVTopUpCenterViewController> weakSelf = sharedAs<QVTopUpCenterViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            if (const auto me = weakSelf.lock()) me->listAnswered(result);
        },
        QVPaymentRequest::coinServiceBase() + "/api/user/rechargelists");
}

// Only a result with flag 1 and a JSON object as its data counts as success. An object without a
// readable "data" member still does and gives an empty model, which replaces the earlier texts and
// packages. Otherwise the result's error is passed on, or none when there is no result.
void QVTopUpCenterViewController::listAnswered(const RequestResultPtr& result) {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (result && result->flag == 1 && result->data && result->data->is_object()) {
        const auto data = result->data->find("data");
        setGoldCoinModel(data != result->data->end() ? fnd::modelFromJson<QVTopUpGoldCoinModel>(*data).value_or(QVTopUpGoldCoinModel{})
                                                     : QVTopUpGoldCoinModel{});
        return;
    }
    requestFailWithError(result ? result->error : std::nullopt);
}

// Takes over a new answer. The model, the arrays, the choice and the section count all have to be
// in place before reloadData: the data source methods read them, and building the chosen cell
// calls setGoldCoinPrice, which takes its caption from the model.
void QVTopUpCenterViewController::setGoldCoinModel(const QVTopUpGoldCoinModel& model) {
    goldCoinModel = model;
    userInfoArray = {{model.username_word, model.username}, {model.remain_sum_word, model.remain_sum_cn}};
    warnLabel->setText(model.warn);
    // The choice is then checked against the new list: when 6 packages shrink to 3, a choice of 4
    // goes back to 0 while a choice of 2 stays.
    goldCoinArray = model.recharge_list;
    // A shorter list keeps the choice on a package that is there.
    if (selectedIndex >= static_cast<long>(goldCoinArray.size())) selectedIndex = 0;
    numberOfSections = 2;
    Common::hideAlertTextOnView(collectionView);
    collectionView->reloadData();
}

void QVTopUpCenterViewController::setGoldCoinPrice(const std::string& price) {
    goldCoinPrice = price;
    const std::string word = goldCoinModel ? goldCoinModel->price_word : std::string();
    gfx::AttributedString text(word, {gfx::Font::systemFont(15)});
    gfx::TextAttributes red;
    red.font = gfx::Font::systemFont(20);
    red.color = gfx::Color::rgb255(255, 0, 0);
    text.append(price, red);
    priceLabel->setAttributedText(text);
}

void QVTopUpCenterViewController::selectCell(ui::CollectionViewCell& cell) {
    cell.layer()->setBorderColor(brandThemeBlueWithAlpha(1));
    cell.layer()->setBorderWidth(1);
}

// Both values are reset because a reused cell may still carry the border of a package chosen
// earlier.
void QVTopUpCenterViewController::deSelectCell(ui::CollectionViewCell& cell) {
    cell.layer()->setBorderColor(gfx::Color::clear());
    cell.layer()->setBorderWidth(0);
}

// A choice of 0 does not by itself mean that something can be ordered, since setGoldCoinModel
// leaves it at 0 for an empty list too.
void QVTopUpCenterViewController::payBtnAction() {
    // No package at the choice: nothing to order.
    if (selectedIndex < 0 || selectedIndex >= static_cast<long>(goldCoinArray.size())) return;
    paymentWithItem(goldCoinArray[static_cast<std::size_t>(selectedIndex)]);
}

// Shows the waiting indicator until the order is answered. The user id comes from the last loaded
// model and is empty without one. The answer's flag is not looked at: a message is shown whatever
// the outcome, unless it is empty.
void QVTopUpCenterViewController::paymentWithItem(const QVGoldCoinItem& item) {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    const std::weak_ptr<QVTopUpCenterViewController> weakSelf = sharedAs<QVTopUpCenterViewController>();
    QVPaymentRequest::sharedInstance().addOrderWithUserId(
        goldCoinModel ? goldCoinModel->user_id : std::string(), std::to_string(item.sum), item.product_id,
        [weakSelf](bool, const std::string& message) {
            const auto me = weakSelf.lock();
            if (!me) return;
            Common::hideWaitingOnViewControl(me);
            if (!message.empty()) showToast(*me, message);
        });
}

void QVTopUpCenterViewController::reloadData() {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    Common::hideAlertTextOnView(collectionView);
    collectionView->reloadData();
}

// Handles a failed load without dropping the rows held so far. A timeout brings an alert in any
// case; the text with the retry goes up only when there are no packages, worded by the cause. Any
// other error with packages on screen is passed over silently.
void QVTopUpCenterViewController::requestFailWithError(const std::optional<fnd::Error>& error) {
    // Has to come first: it hides the alert text, so after the calls below it would take away the
    // text they put up.
    reloadData();
    const std::weak_ptr<QVTopUpCenterViewController> weakSelf = sharedAs<QVTopUpCenterViewController>();
    const auto retry = [weakSelf] {
        if (const auto me = weakSelf.lock()) me->requestGoldCoinList();
    };
    if (error && fnd::isTimeOut(*error)) {
        SingleShowAlert::sharedWithTitle("您的网络不给力", "", {}, "确定", std::nullopt)->show();
        if (goldCoinArray.empty())
            Common::showAlertTextOnViewFrame(collectionView, 0, "请求超时", "点我重新开始加载", retry, weakSelf);
        return;
    }
    if (goldCoinArray.empty()) {
        Common::showAlertTextOnViewFrame(collectionView, 0, BaseScreenLinks::noNetwork() ? "当前无网络连接" : "暂无充值数据",
                                         "点我刷新试试", retry, weakSelf);
    }
}

// The item, header and footer sizes are worked out from the view's width, so they have to be asked
// for again once the device has turned.
void QVTopUpCenterViewController::rotateAction() { collectionView->reloadData(); }

long QVTopUpCenterViewController::numberOfSectionsInCollectionView(ui::CollectionView&) { return numberOfSections; }

long QVTopUpCenterViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    return section == kUserSection ? static_cast<long>(userInfoArray.size()) : static_cast<long>(goldCoinArray.size());
}

std::shared_ptr<ui::CollectionViewCell> QVTopUpCenterViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.item());
    if (indexPath.section == kUserSection) {
        auto cell = std::dynamic_pointer_cast<QVTopUpUserInfoCollectionViewCell>(
            view.dequeueReusableCellWithReuseIdentifier(QVTopUpUserInfoCollectionViewCell::kReuseIdentifier, indexPath));
        if (!cell) return cell;
        ui::bindBackgroundColor(cell, "BG");
        cell->titleLabel->setText(userInfoArray.at(row).title);
        cell->contentLabel->setText(userInfoArray.at(row).info);
        if (row == 1) cell->contentLabel->setTextColor(gfx::Color::rgb255(255, 0, 0));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QVTopUpMainCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(QVTopUpMainCollectionViewCell::kReuseIdentifier, indexPath));
    if (!cell) return cell;
    ui::bindBackgroundColor(cell, "BG");
    cell->setItem(goldCoinArray.at(row));
    // The chosen cell also fills the price line as it is built, so a price appears after a load
    // without a tap.
    if (indexPath.item() == selectedIndex) {
        selectCell(*cell);
        setGoldCoinPrice(goldCoinArray.at(row).price_cn);
    } else {
        deSelectCell(*cell);
    }
    return cell;
}

// A kind other than the section header is treated as the footer. There is a single footerView, so
// it is moved into whichever holder is dequeued and left in place if it already sits there.
std::shared_ptr<ui::CollectionReusableView> QVTopUpCenterViewController::collectionViewViewForSupplementaryElementOfKindAtIndexPath(
    ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath) {
    if (kind == ui::kCollectionElementKindSectionHeader)
        return view.dequeueReusableSupplementaryViewOfKind(kind, QVTopUpHeaderView::kReuseIdentifier, indexPath);
    auto footer = view.dequeueReusableSupplementaryViewOfKind(kind, kFooterIdentifier, indexPath);
    if (!footer) return footer;
    if (footerView->superview() != footer) {
        footerView->removeFromSuperview();
        footer->addSubview(footerView);
    }
    // The footer takes its layout size after this call (so the view does not follow it): the
    // view is given that size now.
    footerView->setFrame({0, 0, view.bounds().size.width, kFooterHeight});
    return footer;
}

void QVTopUpCenterViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& view,
                                                                        const ui::IndexPath& indexPath) {
    if (indexPath.section == kUserSection) return;
    // The old cell has to be looked up before selectedIndex changes. None is found when it is out
    // of sight; its border is then settled when it is built again. Clearing before setting lets a
    // second tap on the same package keep its border.
    if (const auto old = view.cellForItemAtIndexPath(ui::IndexPath::forItem(selectedIndex, indexPath.section))) deSelectCell(*old);
    selectedIndex = indexPath.item();
    if (const auto chosen = view.cellForItemAtIndexPath(indexPath)) selectCell(*chosen);
    setGoldCoinPrice(goldCoinArray.at(static_cast<std::size_t>(selectedIndex)).price);
}

gfx::Size QVTopUpCenterViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                  ui::CollectionViewFlowLayout&,
                                                                                  const ui::IndexPath& indexPath) {
    const double width = view()->bounds().size.width;
    if (indexPath.section == kUserSection) return {width, kUserRowHeight};
    const bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    // Three packages fit side by side, or six on a pad; the 40 and 70 held back match two side
    // insets of 10 plus two or five gaps of 10. At 320 wide a side is floor(280 / 3) = 93 and the
    // height 93 * 0.65 = 60.45. Rounding down keeps the row within the width: 3 * 93 + 40 = 319.
    const double side = pad ? std::floor((width - 70) / 6) : std::floor((width - 40) / 3);
    return {side, side * kCellRatio};
}

gfx::EdgeInsets QVTopUpCenterViewController::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                        ui::CollectionViewFlowLayout&,
                                                                                        long section) {
    // User rows are as wide as the view, so their section has no side insets. The packages' insets
    // are part of the 40 and 70 taken off in the item size and have to change together with them.
    return section == kUserSection ? gfx::EdgeInsets{10, 0, 10, 0} : gfx::EdgeInsets{10, 10, 10, 10};
}

double QVTopUpCenterViewController::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&,
                                                                                           ui::CollectionViewFlowLayout&,
                                                                                           long section) {
    // A gap of 1 lets the collection view's background show as a thin line between the user rows.
    return section == kUserSection ? 1 : 10;
}

gfx::Size QVTopUpCenterViewController::collectionViewLayoutReferenceSizeForHeaderInSection(ui::CollectionView&,
                                                                                           ui::CollectionViewFlowLayout&,
                                                                                           long section) {
    // The empty size leaves the user section without a header, so the caption stands only above
    // the packages.
    return section == kUserSection ? gfx::Size{} : gfx::Size{view()->bounds().size.width, kHeaderHeight};
}

gfx::Size QVTopUpCenterViewController::collectionViewLayoutReferenceSizeForFooterInSection(ui::CollectionView&,
                                                                                           ui::CollectionViewFlowLayout&,
                                                                                           long section) {
    // The height has to equal the one footerView is given when it is put into its holder.
    return section == kUserSection ? gfx::Size{} : gfx::Size{view()->bounds().size.width, kFooterHeight};
}
