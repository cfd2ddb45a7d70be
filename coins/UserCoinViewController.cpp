/*
 * Shows the user's coins and a list of tasks with a reward to claim, followed by a link to the
 * mall. setupView builds the table and its header; setupData requests the data, and loadAnswered
 * turns it into rows. _dataArr mixes two kinds of row, one with a task and one with a title and a
 * link, and the table methods choose by whether task is set. A claim runs from the cell's button
 * through btnAlipayEvent to claimAnswered, which updates the balance and the row without loading
 * the page again.
 */
#include "coins/UserCoinViewController.h"

#include "coins/CoinInfoCell.h"
#include "coins/CoinItem.h"
#include "coins/CoinUserInfo.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/QVAppDomainManager.h"
#include "core/RemoteImages.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "ui/QVTableViewCell.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/ToastExtensions.h"
#include "web/SubWebViewController.h"

namespace {

constexpr double kAvatarEdge = 10;
constexpr double kAvatarSize = 80;
constexpr double kNameX = 100;
constexpr double kNameWidth = 200;

// The name fills the first %@ and the gold the second, so a format must keep that order.
std::string headerText(const CoinUserInfo& user, const char* format) {
    return fnd::stringWithFormat(format, stripNullWithString(user.infoName), stripNullWithString(user.infoGold));
}

const fnd::Json& resultData(const RequestResultPtr& result) {
    // Static because the function returns a reference: a local null would be gone before the
    // caller could read it. The other reference is good only while the result keeps its data.
    static const fnd::Json none;
    return result && result->data ? *result->data : none;
}

}  // namespace

std::string UserCoinViewController::guessAjaxURL(const std::string& page) {
    // For "encourageInfo" this gives the guess domain, then /guess/ajax/encourageInfo, a dot and
    // the configured urlPhp as the extension.
    return fnd::stringWithFormat("%@/guess/ajax/%@.%@", QVAppDomainManager::domainGuess(), page,
                                 AppConfig::sharedManager().urlPhp);
}

void UserCoinViewController::setupView() {
    setTitle("我的金币");
    setStatisName("我的金币");
    const gfx::Rect bounds = view()->bounds();
    // The platform's grouped table, on the colours a day/night table takes.
    _tableV = ui::TableView::create(bounds, ui::TableViewStyle::Grouped);
    _tableV->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    ui::bindBackgroundColor(_tableV, "REPORT_TABLEBG");
    ui::bindSeparatorColor(_tableV, "SEPERATE");
    const auto self = sharedAs<UserCoinViewController>();
    _tableV->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    _tableV->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    _tableV->registerCellClass<CoinInfoCell>(CoinInfoCell::kReuseIdentifier);
    _tableV->registerCellClass<QVTableViewCell>(kLinkCellIdentifier);
    auto header = ui::View::create({0, 0, bounds.size.width, kHeaderHeight});
    ui::bindBackgroundColor(header, "BG");
    _userIcon = ui::ImageView::create({kAvatarEdge, kAvatarEdge, kAvatarSize, kAvatarSize});
    _userIcon->setContentMode(ui::ContentMode::ScaleAspectFit);
    _userIcon->layer()->setCornerRadius(3);
    _userIcon->setClipsToBounds(true);
    _userName = ui::Label::create({kNameX, 0, kNameWidth, kHeaderHeight});
    // 0 lifts the line limit; the header text has a line break between the name and the coins, and
    // a long name may wrap as well.
    _userName->setNumberOfLines(0);
    _userName->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    _userName->setTextAlignment(gfx::TextAlignment::Left);
    ui::bindTextColor(_userName, "TEXT");
    header->addSubview(_userIcon);
    header->addSubview(_userName);
    _tableV->setTableHeaderView(header);
    view()->addSubview(_tableV);
}

void UserCoinViewController::setupData() {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // Emptied here because loadAnswered only appends.
    _dataArr.clear();
    const std::weak_ptr<UserCoinViewController> weakSelf = sharedAs<UserCoinViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            // An answer that comes after the page is gone is dropped.
            if (!self) return;
            // Hidden before the outcome is looked at, so the indicator goes on success and on
            // failure.
            Common::hideWaitingOnViewControl(self);
            if (result && result->flag == 1 && resultData(result).is_object()) {
                self->loadAnswered(resultData(result));
            } else {
                showToast(*self, "请求失败");
            }
        },
        guessAjaxURL("encourageInfo"));
}

void UserCoinViewController::loadAnswered(const fnd::Json& data) {
    _userInfo = BaseObject::create<CoinUserInfo>(data.value("userinfo", fnd::Json()));
    if (const auto tasks = data.find("tasks"); tasks != data.end() && tasks->is_array()) {
        // A task row carries just its item and leaves the texts empty. A reply without a "tasks"
        // array adds no such rows.
        for (const auto& task : *tasks) _dataArr.push_back({BaseObject::create<CoinItem>(task), "", "", ""});
    }
    // Added after the tasks and without one of its own, so the mall link is there even when the
    // reply holds no tasks.
    _dataArr.push_back({nullptr, "积分商城", "", QVAppDomainManager::domainGuess() + "/guess/mall/"});
    imageWithUrlStr(_userIcon, _userInfo->infoIcon, gfx::ImageLibrary::shared().imageNamed("user_default1"));
    _userName->setText(headerText(*_userInfo, "%@\n金币:%@"));
    _tableV->reloadData();
}

void UserCoinViewController::btnAlipayEvent(ui::Control& button) {
    // A selected button means the reward has been claimed already, so no request is sent.
    if (button.isSelected()) {
        showToast(*this, "你已领取过了");
        return;
    }
    const auto row = static_cast<std::size_t>(button.tag());
    // The tag is used as a row index. A tag out of range stops here, and so does the link row,
    // which has no task to claim.
    if (row >= _dataArr.size() || !_dataArr[row].task) return;
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    const std::weak_ptr<UserCoinViewController> weakSelf = sharedAs<UserCoinViewController>();
    RequsetManager::requestPostFeedBackBlock(
        [weakSelf, row](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            Common::hideWaitingOnViewControl(self);
            self->claimAnswered(row, resultData(result));
        },
        guessAjaxURL("doEncourage"), fnd::Json{{"name", _dataArr[row].task->itemName}});
}

void UserCoinViewController::claimAnswered(std::size_t row, const fnd::Json& data) {
    // A result without data arrives as the null from resultData and ends here.
    if (!data.is_object()) {
        showToast(*this, "请求失败");
        return;
    }
    // The new balance is taken over whatever the status says, provided the reply carries one. It
    // is stored in _userInfo as well as shown, so the two stay in step.
    if (const auto gold = data.find("usergold"); gold != data.end() && _userInfo) {
        _userInfo->infoGold = stripNullWithString(*gold);
        _userName->setText(headerText(*_userInfo, "%@\n金币%@"));
    }
    if (stripNullWithString(data.value("status", fnd::Json())) == "success" && row < _dataArr.size()) {
        // The change is made in the stored item, not in the cell, because the reload below fills
        // the cells from the items again.
        _dataArr[row].task->itemStatus = false;
        _tableV->reloadData();
    }
    // Shown for a success and a refusal alike, with the text the service sent.
    showToast(*this, data.value("info", fnd::Json()));
}

void UserCoinViewController::cancelDidPress() {
    barToHiddenCustom = false;
    // A request may still be running when the page is cancelled, and its indicator should not
    // outlast the page.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    SettingBaseViewController::cancelDidPress();
}

long UserCoinViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(_dataArr.size());
}

std::shared_ptr<ui::TableViewCell> UserCoinViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& indexPath) {
    // at() throws for an index outside the rows instead of reading past the end.
    const auto& row = _dataArr.at(static_cast<std::size_t>(indexPath.row));
    if (row.task) {
        auto cell = std::dynamic_pointer_cast<CoinInfoCell>(table.dequeueReusableCellWithIdentifier(CoinInfoCell::kReuseIdentifier));
        if (!cell) return cell;
        const std::weak_ptr<UserCoinViewController> weakSelf = sharedAs<UserCoinViewController>();
        // The handler goes in together with the row number; btnAlipayEvent later takes the row
        // from the button's tag. It holds the page weakly, since the page owns the table that
        // holds the cells.
        cell->cellBtnAlipayAddEvent(
            [weakSelf](ui::Control& button) {
                if (const auto self = weakSelf.lock()) self->btnAlipayEvent(button);
            },
            sharedAs<UserCoinViewController>(), indexPath.row);
        cell->creatCellContentWithCoinItem(*row.task);
        return cell;
    }
    // Rows without a task use the plain cell, whose arrow tells the user that a tap opens another
    // page.
    auto cell = table.dequeueReusableCellWithIdentifier(kLinkCellIdentifier);
    if (!cell) return cell;
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->textLabel()->setFont(gfx::Font::systemFont(14));
    cell->textLabel()->setText(row.title);
    return cell;
}

double UserCoinViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void UserCoinViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto& row = _dataArr.at(static_cast<std::size_t>(indexPath.row));
    // A task is claimed by its button, so a tap elsewhere on its row only clears the selection.
    if (row.task) return;
    const auto url = fnd::Url::parse(row.link);
    const auto navigation = navigationController();
    // A link that does not parse, or a page outside a navigation controller, leaves the tap
    // without effect.
    if (!url || !navigation) return;
    auto mall = ui::ViewController::create<SubWebViewController>();
    // The web page gets its settings and address before the push, so they are in place when it
    // comes on screen.
    mall->setIsComeformLuntang(true);
    mall->setWEbViewLinkTagIsNotPush();
    mall->setStatisReferer("菜单-我的金币");
    mall->setStatisName("积分商城");
    mall->setWebViewUrl(*url);
    navigation->pushViewController(mall, true);
}
