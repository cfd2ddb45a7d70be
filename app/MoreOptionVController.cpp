/*
 * Loads grouped entries from the server and shows them in a table. viewDidLoad puts up the waiting
 * overlay and calls requestFoundMore; the reply either replaces foundList and reloads the table or
 * goes to showFailure, whose tap handler starts the same request again. The table methods check
 * indexes against foundList, and a tap hands the entry to screenForItem, which maps its type and
 * name to the screen to push. Callbacks hold the controller weakly and do nothing once it is gone.
 */
#include "app/MoreOptionVController.h"

#include "app/ImageAndTitleCell.h"
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/DeviceTypeManager.h"
#include "core/HostTable.h"
#include "core/RemoteImages.h"
#include "net/RequsetManager.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/ScreensByName.h"
#include "ui/BaseScreenLinks.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"
#include "ui/SettingBaseViewController.h"

namespace {

// Serves both as this screen's own statistics name and as the referer given to some of the screens
// it opens.
constexpr const char* kDiscoveryStatisName = "发现频道";

}  // namespace

void MoreOptionVController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Goes up before the request starts, since both outcomes of the reply take it down.
    Common::showWaitingOnViewControl(sharedAs<MoreOptionVController>());
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(createGuanggaoViewIsLiving(false)));
    requestFoundMore();
}

void MoreOptionVController::viewWillAppear(bool animated) {
    // Set before the base call so that the base class already finds the name when it handles the
    // appearance.
    setStatisName(std::string(kDiscoveryStatisName));
    BaseViewController::viewWillAppear(animated);
}

void MoreOptionVController::setupView() {
    setTitle("发现");
    // The grouped style with the list look of the themed tables.
    tableV = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    ui::bindSeparatorColor(tableV, "SEPERATE");
    using namespace ui::Autoresizing;
    tableV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    ui::bindBackgroundColor(tableV, "REPORT_TABLEBG");
    tableV->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableV->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableV);
}

std::string MoreOptionVController::foundListURL() {
    const std::string base = HostTable::shared().host("mainContent") + "/found/";
    return fnd::stringWithFormat("%@?dev=%@&version=%@", base, DeviceTypeManager::getDevicePlatform(),
                                 appShortVersion());
}

void MoreOptionVController::requestFoundMore() {
    const std::weak_ptr<MoreOptionVController> weak = sharedAs<MoreOptionVController>();
    RequsetManager::requestFeedBackBlock(
        [weak](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (!self) return;
            // No result, no data and data that is not an array are one case: the list from an
            // earlier reply stays and the error overlay appears. An empty array is a good reply
            // and gives an empty table.
            if (!result || !result->data || !result->data->is_array()) {
                self->showFailure();
                return;
            }
            Common::hideWaitingOnViewControl(self);
            if (self->tableV) Common::hideAlertTextOnView(self->tableV);
            // Built aside and moved into foundList when complete, so the table never reads a
            // half-filled list.
            std::vector<std::vector<FoundItem>> sections;
            for (const auto& section : *result->data) {
                std::vector<FoundItem> entries;
                // Only objects can be entries; anything else in a group is left out.
                if (section.is_array()) {
                    for (const auto& entry : section) {
                        if (auto item = fnd::modelFromJson<FoundItem>(entry)) entries.push_back(std::move(*item));
                    }
                }
                // A group is kept even when nothing in it was usable, so section numbers match the
                // server's positions: a reply of [[a, b], 5, [c]] gives sections of 2, 0 and 1
                // rows.
                sections.push_back(std::move(entries));
            }
            self->foundList = std::move(sections);
            if (self->tableV) self->tableV->reloadData();
        },
        foundListURL());
}

// A failed or unusable reply: the loading overlay gives way to the error overlay the other tabs
// show, and a tap on it asks again.
void MoreOptionVController::showFailure() {
    Common::hideWaitingOnViewControl(sharedAs<MoreOptionVController>());
    if (!tableV) return;
    const std::weak_ptr<MoreOptionVController> weak = sharedAs<MoreOptionVController>();
    // Read when the failure is handled, so the text tells a lost connection from a reply that had
    // no usable data.
    const bool offline = BaseScreenLinks::noNetwork();
    Common::showAlertTextOnViewFrame(
        tableV, 0, std::string(offline ? "当前无网络连接" : "暂无数据"), std::string("点我刷新试试"),
        [weak] {
            const auto self = weak.lock();
            if (!self) return;
            // The error overlay goes before the waiting overlay comes up, so the two are not shown
            // together during the retry.
            if (self->tableV) Common::hideAlertTextOnView(self->tableV);
            Common::showWaitingOnViewControl(self);
            self->requestFoundMore();
        },
        weak_from_this());
}

// Names containing 商城 or 导购 share one statistics name, so 手机商城 gives 发现频道-商城, while 天气 gives
// 发现频道-天气.
std::string MoreOptionVController::webPageStatisName(const std::string& entryName) {
    const bool shop = entryName.find("商城") != std::string::npos || entryName.find("导购") != std::string::npos;
    return shop ? std::string("发现频道-商城") : fnd::stringWithFormat("发现频道-%@", entryName);
}

long MoreOptionVController::numberOfSectionsInTableView(ui::TableView&) {
    return foundList ? static_cast<long>(foundList->size()) : 0;
}

long MoreOptionVController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (!foundList || section < 0 || static_cast<std::size_t>(section) >= foundList->size()) return 0;
    return static_cast<long>((*foundList)[static_cast<std::size_t>(section)].size());
}

// Returns null for an index outside the list. The pointer leads into foundList and becomes invalid
// when a new reply replaces it, so use it at once and do not store it.
const FoundItem* MoreOptionVController::itemAt(const ui::IndexPath& indexPath) const {
    if (!foundList || indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= foundList->size()) {
        return nullptr;
    }
    const auto& section = (*foundList)[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= section.size()) return nullptr;
    return &section[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<ui::TableViewCell> MoreOptionVController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ImageAndTitleCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = ImageAndTitleCell::create(kCellIdentifier);
        // Set at creation only, as it is the same for each entry and stays with a reused cell;
        // text and image are set on every call.
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    const auto* item = itemAt(indexPath);
    cell->cellTitle->setText(item ? item->name : std::string());
    // Called without an address too when there is no item, so that the image view is handled in
    // both cases.
    imageWithUrlStr(cell->cellImageV, item ? std::optional<std::string>(item->logo) : std::nullopt, gfx::Image());
    return cell;
}

// The type is tested before the name, because 论坛 exists in both: as "web" it opens
// LunTangVController, as "native" the board list. An unknown type or native name gives null, and
// the tap then opens nothing.
std::shared_ptr<ui::ViewController> MoreOptionVController::screenForItem(const FoundItem& item) const {
    if (item.type == "web") {
        if (item.name == "论坛") {
            // The forum page takes its address from web_url, other web entries from url.
            auto forum = screenNamed("LunTangVController", {{"url", item.web_url}});
            if (forum) forum->setHidesBottomBarWhenPushed(true);
            return forum;
        }
        auto web = screenNamed("WebViewController", {{"url", item.url}});
        // A dynamic_cast of a null pointer gives null, so this one test covers both a screen that
        // was not made and one of another class.
        if (auto* base = dynamic_cast<BaseViewController*>(web.get())) base->setStatisName(webPageStatisName(item.name));
        return web;
    }
    if (item.type != "native") return nullptr;
    if (item.name == "论坛") {
        // The board list reports its page view under this name as it opens.
        auto boards = screenNamed("KRTBBSViewController", {{"statisName", "发现频道-论坛"}});
        if (boards) boards->setHidesBottomBarWhenPushed(true);
        return boards;
    }
    if (item.name == "竞猜") {
        auto guess = screenNamed("GuessHomeVController");
        if (auto* base = dynamic_cast<BaseViewController*>(guess.get())) base->setStatisReferer(std::string(kDiscoveryStatisName));
        return guess;
    }
    if (item.name == "图片" || item.name == "电视直播") {
        auto screen = screenNamed(item.name == "图片" ? "PictureChannelViewController" : "KRTTvListViewController");
        // Two separate casts, because the exit flag needs a SettingBaseViewController while the
        // referer needs just a BaseViewController.
        if (auto* setting = dynamic_cast<SettingBaseViewController*>(screen.get())) setting->barExit = true;
        if (auto* base = dynamic_cast<BaseViewController*>(screen.get())) base->setStatisReferer(std::string(kDiscoveryStatisName));
        return screen;
    }
    if (item.name == "专题") {
        auto topic = screenNamed("KRTSpecialViewController");
        if (auto* setting = dynamic_cast<SettingBaseViewController*>(topic.get())) setting->barExit = true;
        if (auto* base = dynamic_cast<BaseViewController*>(topic.get())) base->setStatisReferer(std::string(kDiscoveryStatisName));
        return topic;
    }
    if (item.name == "商城") return screenNamed("QVMallViewController");
    return nullptr;
}

void MoreOptionVController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Comes first so that the highlight clears even when the entry opens no screen.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto* item = itemAt(indexPath);
    if (!item) return;
    const auto screen = screenForItem(*item);
    const auto navigation = navigationController();
    if (!screen || !navigation) return;
    // Applies to every screen opened from here and has to precede the push, which is when the
    // bottom bar's visibility is decided.
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}
