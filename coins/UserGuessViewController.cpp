/*
 * Fetches a user's bets page by page from the guess host and shows them in a table under a header
 * with the user's details. A first load, a pull to refresh and a request for more all go through
 * request(), and loadAnswered() tells their answers apart by the Load value sent along. The first
 * answer that carries user details builds the header and table. Later answers change only the bets
 * and the page number, then reload that table. The rows are read straight from the bets, so a
 * change to them needs a reload.
 */
#include "coins/UserGuessViewController.h"

#include "coins/CoinUserInfo.h"
#include "coins/GuessHomeVController.h"
#include "coins/GuessUserCell.h"
#include "coins/UserCenterGuess.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/QVAppDomainManager.h"
#include "core/RemoteImages.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/table/TableView.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"

namespace {

// Fits the 60 point avatar with 10 points above and below it.
constexpr double kHeaderHeight = 80;

// The flexible left margin keeps the button's distance to the right edge when the header's width
// changes.
std::shared_ptr<ui::Button> headerButton(const std::string& title, const gfx::Color& colour, double x) {
    auto button = ui::Button::create(gfx::Rect{x, 20, 70, 40});
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    button->titleLabel()->setFont(AppConfig::sharedManager().fontNormalSystem());
    button->setBackgroundColor(colour);
    button->layer()->setCornerRadius(5);
    button->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    return button;
}

}  // namespace

// The address already carries a query, so callers add the page number with "&" and not "?".
std::string UserGuessViewController::ordersURL() {
    return QVAppDomainManager::domainGuess() + "/guess/guessOrder.php?format=json";
}

void UserGuessViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    setTitle("我的竞猜");
    titleUMeng = "我的竞猜";
    setStatisName("我的竞猜");
    cancelLeftItemBtn();
    barToHiddenCustom = true;
    // The delayed call holds the page weakly: if the page is gone before the delay ends, nothing
    // is requested.
    const std::weak_ptr<UserGuessViewController> weakSelf = sharedAs<UserGuessViewController>();
    fnd::RunLoop::main().postAfter(kLoadDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->requestBrankData();
    });
}

// Takes the waiting sign down when the page is left before the first answer has arrived.
void UserGuessViewController::viewWillDisappear(bool animated) {
    SettingBaseViewController::viewWillDisappear(animated);
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

// Puts back the flag that viewDidLoad() set, before the base class handles the press.
void UserGuessViewController::cancelDidPress() {
    barToHiddenCustom = false;
    SettingBaseViewController::cancelDidPress();
}

void UserGuessViewController::requestBrankData() {
    bets.clear();
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    request(Load::First, ordersURL(), 0);
}

// The old bets stay on screen until the answer arrives, so a failed refresh leaves the list as it
// was.
void UserGuessViewController::pullRefresh() {
    statisAdd();
    request(Load::Refresh, fnd::stringWithFormat("%@&page_no=0", ordersURL()), 0);
}

// The next number travels with the request and is not stored here. With pageNumber 0 this asks for
// page 1, and pageNumber becomes 1 in loadAnswered().
void UserGuessViewController::pullLoadMore() {
    const int next = pageNumber + 1;
    request(Load::More, fnd::stringWithFormat("%@&page_no=%d", ordersURL(), next), next);
}

// A missing result or missing data is passed on as an empty Json. That is not an object, so
// loadAnswered() treats it as a failed request.
void UserGuessViewController::request(Load load, const std::string& url, int page) {
    const std::weak_ptr<UserGuessViewController> weakSelf = sharedAs<UserGuessViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf, load, page](const RequestResultPtr& result) {
            if (const auto self = weakSelf.lock()) self->loadAnswered(load, page, result && result->data ? *result->data : fnd::Json());
        },
        url);
}

// Adds to the end and keeps the service's order. An answer without an "order_list" array adds
// nothing, and entries that are not objects are skipped.
void UserGuessViewController::appendBets(const fnd::Json& data) {
    const auto list = data.find("order_list");
    if (list == data.end() || !list->is_array()) return;
    for (const auto& bet : *list) {
        if (bet.is_object()) bets.push_back(BaseObject::create<UserCenterGuess>(bet));
    }
}

// The waiting sign or the refresh control is ended before the data is checked, so a failure stops
// it too. A failure then changes neither the bets nor the page number.
void UserGuessViewController::loadAnswered(Load load, int page, const fnd::Json& data) {
    if (load == Load::First) {
        Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    } else if (tableView) {
        endRefreshing(*tableView);
    }
    if (!data.is_object()) {
        showToast("请求失败");
        return;
    }
    switch (load) {
    case Load::First:
        // Without a "userinfo" object the earlier value stays. On the first load that is null, and
        // creatContentView() then builds nothing.
        if (const auto user = data.find("userinfo"); user != data.end() && user->is_object())
            userInfo = BaseObject::create<CoinUserInfo>(*user);
        bets.clear();
        appendBets(data);
        // The new table is built after the bets are filled, so this case returns without the
        // reload below.
        creatContentView();
        return;
    // Page 0 replaces the whole list, so the count restarts and the next request for more asks for
    // page 1.
    case Load::Refresh:
        pageNumber = 0;
        bets.clear();
        break;
    case Load::More:
        // Only a page that arrived counts; a failed one is asked for again next time.
        pageNumber = page;
        break;
    }
    // After a refresh this fills an emptied list; after a request for more it extends the present
    // one.
    appendBets(data);
    if (tableView) tableView->reloadData();
}

// Needs userInfo to be set, which creatContentView() checks before calling. The name's width
// leaves room for the buttons: at a width of 320 it is 80, ending at 160 where the first button
// starts. With the buttons hidden it is 220.
std::shared_ptr<ui::View> UserGuessViewController::makeHeader(double width) {
    auto header = ui::View::create({0, 0, width, kHeaderHeight});
    header->setBackgroundColor(gfx::Color::clear());
    auto avatar = ui::ImageView::create({10, 10, 60, 60});
    // A radius of half the 60 point side makes the avatar round, and clipping cuts the picture to
    // that shape.
    avatar->layer()->setCornerRadius(30);
    avatar->setClipsToBounds(true);
    imageWithUrlStr(avatar, userInfo->infoIcon, gfx::ImageLibrary::shared().imageNamed("user_default1"));
    header->addSubview(avatar);
    auto name = QVLabel::create({80, 20, width - (hiddenNavBtn ? 100 : 240), 20});
    name->setText(userInfo->infoName);
    header->addSubview(name);
    auto gold = ui::Label::create({80, 46, 200, 14});
    gold->setFont(AppConfig::sharedManager().fontNormalSystem());
    gold->setTextColor(gfx::Color::rgb255(100, 100, 100));
    gold->setText(fnd::stringWithFormat("金币:%@", userInfo->infoGold));
    header->addSubview(gold);
    if (hiddenNavBtn) return header;
    // The buttons belong to this page's own view, so a strong pointer in their actions would keep
    // the page alive through itself.
    const std::weak_ptr<UserGuessViewController> weakSelf = sharedAs<UserGuessViewController>();
    // At a width of 320 this button covers 240 to 310 and the other 160 to 230, leaving 10 points
    // between them and at the right edge.
    auto rank = headerButton("总排行", gfx::Color::rgb255(103, 178, 250), width - 80);
    rank->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->btnallRank();
    }, ui::ControlEvent::TouchUpInside);
    auto bet = headerButton("去投注", gfx::Color::rgb255(219, 48, 31), width - 160);
    bet->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->btnGotoGuess();
    }, ui::ControlEvent::TouchUpInside);
    header->addSubview(rank);
    header->addSubview(bet);
    return header;
}

void UserGuessViewController::creatContentView() {
    // Runs over a copy, because removing a child changes the view's own list of subviews.
    for (const auto& child : std::vector<std::shared_ptr<ui::View>>(view()->subviews())) child->removeFromSuperview();
    // Dropped before the check below, so that without user details no removed table is left for
    // loadAnswered() to reload.
    tableView.reset();
    if (!userInfo) return;
    const gfx::Rect bounds = view()->bounds();
    tableView = QVTableView::create(bounds);
    tableView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    const auto self = sharedAs<UserGuessViewController>();
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView->registerCellClass<GuessUserCell>(kCellIdentifier);
    tableView->setTableHeaderView(makeHeader(bounds.size.width));
    // The table keeps both blocks and this page keeps the table, so they hold the page weakly.
    const std::weak_ptr<UserGuessViewController> weakSelf = self;
    headerRefreshingWithBlock(*tableView, [weakSelf] {
        if (const auto me = weakSelf.lock()) me->pullRefresh();
    });
    footerRefreshingWithBlock(*tableView, [weakSelf] {
        if (const auto me = weakSelf.lock()) me->pullLoadMore();
    });
    view()->addSubview(tableView);
}

// The ranking page is made by its registered name, so its class need not be included here. Nothing
// opens if the name gives no controller or the page has no navigation stack.
void UserGuessViewController::btnallRank() {
    const auto navigation = navigationController();
    auto board = ui::ControllerRegistry::shared().create("GuessBillboardViewController");
    if (navigation && board) navigation->pushViewController(board, true);
}

void UserGuessViewController::btnGotoGuess() {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto home = ui::ViewController::create<GuessHomeVController>();
    // Set before the push, so the value is in place when the page appears.
    home->hiddenNavBtn = true;
    navigation->pushViewController(home, true);
}

long UserGuessViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(bets.size());
}

std::shared_ptr<ui::TableViewCell> UserGuessViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<GuessUserCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    // A row outside the bets gets its cell back unfilled.
    if (cell && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < bets.size()) {
        // The cell takes the table's width before it is filled, the same width that the row height
        // is measured with.
        cell->setFrame({0, 0, table.bounds().size.width, cell->frame().size.height});
        cell->creatCellContentWithItem(*bets[static_cast<std::size_t>(indexPath.row)]);
    }
    return cell;
}

// A row outside the bets has height 0. For the others the cell class measures the bet, so its
// measuring and its drawing must agree.
double UserGuessViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= bets.size()) return 0;
    return GuessUserCell::getCellContentHeightWithItem(*bets[static_cast<std::size_t>(indexPath.row)],
                                                       table.bounds().size.width);
}
