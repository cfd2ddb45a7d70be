/*
 * Loads a topic's JSON file and shows it as a header above a table of items. Loading the view
 * builds the header, the table and the bar button, then starts the first request; pulling down or
 * tapping the failure text starts the same request again. A good answer replaces the model, from
 * which the header, the rows and the shared texts are taken, while a failed one leaves the model
 * alone. The topic's ID or path has to be set before the view loads, since the first request and
 * the statistics address are made there.
 */
#include "news/KRTSpecialViewController.h"

#include "app/NetworkState.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/HostTable.h"
#include "core/RemoteImages.h"
#include "match/QVDetailViewController.h"
#include "net/RequsetManager.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "schedule/RootViewController.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"
#include "ui/SingleShowAlert.h"
#include "web/QVUMengShareManager.h"
#include "web/Router.h"

namespace {

constexpr double kLogoMargin = 8;

// The topic's web page below the main web host.
std::string topicPageURL(const std::string& topicID) {
    return HostTable::shared().host("mainWeb") + "/topic/index.html?id=" + fnd::percentEscapeUrlArgument(topicID);
}

// Leaves the path of an address on the named host: the host followed by "/a/b.html" becomes
// "/a/b.html". An address on another host comes back unchanged.
std::string withoutHostPrefix(const std::string& url, const std::string& hostName) {
    return fnd::replaceAll(url, HostTable::shared().host(hostName), "");
}

}  // namespace

// The observer is registered under the raw `this`, so it has to be removed before the object goes.
KRTSpecialViewController::~KRTSpecialViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void KRTSpecialViewController::setUrl(const std::optional<std::string>& url) {
    url_ = url;
    // An ID already there is kept, whether it was set directly or came from an earlier path.
    if (topicID_ || !url) return;
    const auto slash = url->rfind('/');
    // "/json/topic/abc.json" gives "abc"; a text without a slash is taken whole.
    topicID_ = fnd::replaceAll(slash == std::string::npos ? *url : url->substr(slash + 1), ".json", "");
}

std::string KRTSpecialViewController::topicFileURL() const {
    const std::string& domain = AppConfig::sharedManager().urlDomain();
    // The path is joined as it stands, so it has to bring its own leading slash, as the fallback
    // path below does. An empty path counts as not set.
    if (url_ && !url_->empty()) return domain + *url_;
    return domain + "/json/topic/" + fnd::percentEscapeUrlArgument(topicID_.value_or("")) + ".json";
}

std::string KRTSpecialViewController::topicWebURL() const { return topicPageURL(topicID_.value_or("")); }

std::string KRTSpecialViewController::statisticsURL() const { return url_ ? *url_ : topicWebURL(); }

void KRTSpecialViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    loadBack();
}

void KRTSpecialViewController::loadBack() {
    setTitle("专题页");
    mArrayData.clear();
    // Has to come before the table is set up, which takes headerView as its header.
    buildHeader();
    const auto root = view();
    tableView = QVTableView::create(root->bounds());
    using namespace ui::Autoresizing;
    tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableView->setRowHeight(kRowHeight);
    tableView->setTableHeaderView(headerView);
    tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    // The controller holds the table and the bar button, and their blocks call back into it; weak
    // pointers avoid a cycle that would keep the controller alive.
    const std::weak_ptr<KRTSpecialViewController> weak = sharedAs<KRTSpecialViewController>();
    headerRefreshingWithBlock(*tableView, [weak] {
        if (const auto self = weak.lock()) self->fetchSpecialData();
    });
    root->addSubview(tableView);
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Action, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->shareEvent();
        }));
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kDeviceOrientationDidChangeNotification,
                                                         [weak](const auto&) {
                                                             if (const auto self = weak.lock()) self->rotateAction();
                                                         });
    // Comes after all the views are built, because the answer writes to the header, the table and
    // its refresh control.
    fetchSpecialData();
    setStatisName(std::string("专题"));
    setStatisURL(statisticsURL());
}

void KRTSpecialViewController::buildHeader() {
    const double width = view()->bounds().size.width;
    // The height is 9/16 of the width: 320 wide gives 180 high.
    headerView = ui::View::create({0, 0, width, width * 9 / 16});
    imgView = ui::ImageView::create(headerView->bounds());
    imgView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgView->setClipsToBounds(true);
    imgView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    headerView->addSubview(imgView);
    roundImgView = ui::ImageView::create();
    roundImgView->setContentMode(ui::ContentMode::ScaleAspectFill);
    roundImgView->layer()->setCornerRadius(kLogoSize / 2);
    roundImgView->layer()->setMasksToBounds(true);
    headerView->addSubview(roundImgView);
    lblTitle = ui::Label::create();
    lblTitle->setFont(gfx::Font::systemFont(24));
    lblTitle->setTextColor(gfx::Color::white());
    lblTitle->setNumberOfLines(0);
    lblTitle->setShadowColor(gfx::Color::black());
    lblTitle->setShadowOffset({1, 1});
    lblTitle->setBackgroundColor(gfx::Color::clear());
    headerView->addSubview(lblTitle);
    // The logo and the title were created without frames and get them here.
    layoutHeader();
}

// Puts the logo in the lower left corner and centres the title on the logo's middle line. In a 320
// by 180 header the logo's top is 180 - 8 - 50 = 122, and the title starts at x 66 and is 246
// wide. A title 30 high then gets y 122 + 25 - 15 = 132. It has to run again whenever the title
// text or the header's size changes.
void KRTSpecialViewController::layoutHeader() {
    const auto bounds = headerView->bounds();
    const double logoY = bounds.size.height - kLogoMargin - kLogoSize;
    roundImgView->setFrame({kLogoMargin, logoY, kLogoSize, kLogoSize});
    const double titleX = kLogoMargin + kLogoSize + kLogoMargin;
    // Held at zero or more, for a header too narrow to leave room beside the logo.
    const double titleWidth = std::max(0.0, bounds.size.width - titleX - kLogoMargin);
    const double titleHeight = std::min(bounds.size.height, lblTitle->sizeThatFits({titleWidth, bounds.size.height}).height);
    lblTitle->setFrame({titleX, logoY + kLogoSize / 2 - titleHeight / 2, titleWidth, titleHeight});
}

void KRTSpecialViewController::fetchSpecialData() {
    const std::weak_ptr<KRTSpecialViewController> weak = sharedAs<KRTSpecialViewController>();
    // The answer may come after the page is closed; the weak pointer then fails to lock and the
    // answer is dropped.
    RequsetManager::requestFeedBackBlock(
        [weak](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (!self) return;
            if (result->flag == 2) {
                self->requestFailWithError(result->error);
            } else if (result->flag == 1 && result->data && result->data->is_object()) {
                self->setSpecialPageModel(KRTSpecialPageModel::fromJson(*result->data));
            } else {
                // Not a topic: shown as a load that brought nothing.
                self->requestFailWithError(std::nullopt);
            }
        },
        topicFileURL());
}

void KRTSpecialViewController::setSpecialPageModel(const KRTSpecialPageModel& model) {
    specialPageModel = model;
    auto& images = gfx::ImageLibrary::shared();
    imageWithUrlStr(imgView, model.image, images.imageNamed("placehold1"));
    imageWithUrlStr(roundImgView, model.thumbnail, images.imageNamed("user_default1"));
    lblTitle->setText(model.topic_title);
    // The title's height depends on its text, so the header is laid out again.
    layoutHeader();
    mArrayData = model.list;
    reloadTableView();
}

// Ends every sign of a running or failed load along with the reload: the waiting display, the
// failure text and the refresh control.
void KRTSpecialViewController::reloadTableView() {
    tableView->reloadData();
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    Common::hideAlertTextOnView(tableView);
    endRefreshing(*tableView);
}

void KRTSpecialViewController::showFailureOverlay(const std::string& text, const std::string& subText) {
    // When a refresh fails, rows from an earlier load stay visible; the failure text is only for
    // an empty list.
    if (!mArrayData.empty()) return;
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    const std::weak_ptr<KRTSpecialViewController> weak = sharedAs<KRTSpecialViewController>();
    Common::showAlertTextOnViewFrame(
        tableView, 0, text, subText,
        [weak] {
            if (const auto self = weak.lock()) self->fetchSpecialData();
        },
        weak);
}

void KRTSpecialViewController::requestFailWithError(const std::optional<fnd::Error>& error) {
    // Waiting and refreshing end first, so they stop in the timeout branch too, which returns
    // early.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    endRefreshing(*tableView);
    const std::string description = error ? error->localizedDescription : std::string();
    // A timeout is recognised by its wording, in English or Chinese. A missing error gives an
    // empty description, which matches neither and leads to the general text below.
    if (fnd::contains(description, "The request timed out") || fnd::contains(description, "请求超时")) {
        SingleShowAlert::sharedWithTitle("您的网络不给力", "", sharedAs<ui::AlertViewDelegate>(), std::string("确定"),
                                         std::nullopt)
            ->show();
        showFailureOverlay("请求超时", "点我重新开始加载");
        return;
    }
    showFailureOverlay(networkLost() ? "当前无网络连接" : "暂无数据", "点我刷新试试");
}

void KRTSpecialViewController::rotateAction() {
    const double width = view()->bounds().size.width;
    headerView->setFrame({0, 0, width, width * 9 / 16});
    layoutHeader();
    // The header is set again so that the table takes over its new height and moves the rows to
    // fit.
    tableView->setTableHeaderView(headerView);
    reloadTableView();
}

void KRTSpecialViewController::shareEvent() {
    // The picture and title come from the loaded model and are empty before the first good answer;
    // the page address needs only the topic ID.
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(
        specialPageModel.thumbnail, std::nullopt, specialPageModel.title, std::string(kShareAuthor), topicWebURL());
}

long KRTSpecialViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(mArrayData.size());
}

std::shared_ptr<ui::TableViewCell> KRTSpecialViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVInformationCommonTableViewCell::kIdentifier));
    // Nothing to reuse yet, so a new cell is made.
    if (!cell) cell = QVInformationCommonTableViewCell::create();
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the list still has to return a cell, so it gets one without content.
    if (row >= mArrayData.size()) return cell;
    const KRTSpecialItem& item = mArrayData[row];
    if (cell->top) cell->top->setHidden(true);
    cell->setupWithHeadImageUrl(item.thumbnail, item.title, item.createtime, item.pinglun,
                                fnd::contains(item.model, "video"), false);
    // Read marks are looked up by title, so items with the same title share one mark.
    if (RootViewController::newsItemIsRead(item.title)) cell->isRead();
    return cell;
}

void KRTSpecialViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= mArrayData.size()) return;
    // A copy, so the item stays valid even if the list is replaced while it is being opened.
    const KRTSpecialItem item = mArrayData[row];
    RootViewController::markNewsItemRead(item.title);
    // The table has a cell only for a visible row, so the result may be null. The stored mark is
    // enough for cells filled later.
    if (const auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
            table.cellForRowAtIndexPath(indexPath))) {
        cell->isRead();
    }
    openItem(item);
}

// Chooses the target by the item's model: "match" opens the detail page with kind 0, "video" with
// 1 and "news" with 2, each with its own host cut from the address. "web" goes to the router with
// the full address, and any other model opens nothing, though its row is already marked as read.
void KRTSpecialViewController::openItem(const KRTSpecialItem& item) {
    std::string link;
    long kind = 0;
    if (item.model == "news") {
        link = withoutHostPrefix(item.url, "news");
        kind = 2;
    } else if (item.model == "web") {
        Router::displayWebViewOrNativeFromViewController(sharedAs<ui::ViewController>(), item.url);
        return;
    } else if (item.model == "match" || item.model == "video") {
        link = withoutHostPrefix(item.url, "mainWeb");
        kind = item.model == "video" ? 1 : 0;
    } else {
        return;
    }
    auto detail = ui::ViewController::create<QVDetailViewController>();
    detail->setNeiyeLabels(specialPageModel.label);
    detail->setHidesBottomBarWhenPushed(true);
    detail->setNeiyeLinkURL(link, kind);
    // Without a navigation controller nothing is pushed and the detail page is released.
    if (const auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
