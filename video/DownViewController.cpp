#include "video/DownViewController.h"

#include "core/Common.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/hud/Toast.h"
#include "ui/QVTableView.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"

#include <filesystem>

namespace {

constexpr const char* kEditTitle = "编辑";
constexpr const char* kDoneTitle = "完成";

double tabBarHeight() {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 50 : 36;
}

}  // namespace

void DownViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    kit::Analytics::shared().event("left_down");
    titleUMeng = "下载的视频";
    setTitle("我的视频");
    const auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    const double width = root->bounds().size.width;
    const double barHeight = tabBarHeight();
    using namespace ui::Autoresizing;
    switchBtn = DWBtnSelectView::create({0, 0, width, barHeight}, sharedAs<DWBtnTitleDelete>());
    switchBtn->setAutoresizingMask(FlexibleWidth);
    switchBtn->btnNameDataWithArr({"已下载", "未完成"});
    auto line = ui::View::create({0, barHeight - 1, width, 1});
    line->setBackgroundColor(gfx::Color::rgb255(220, 220, 220));
    line->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    switchBtn->addSubview(line);
    root->addSubview(switchBtn);

    const gfx::Rect tableFrame{0, barHeight, width, root->bounds().size.height - barHeight};
    tableVFinish = makeTable(tableFrame);
    tableVTemp = makeTable(tableFrame);
    tableVTemp->setHidden(true);
    currentTableV = tableVFinish;
    initTableData();

    const std::weak_ptr<DownViewController> weak = sharedAs<DownViewController>();
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTitle(kEditTitle, ui::BarButtonItemStyle::Done, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->editAction();
        }));
    setLeftNavigationItemBarWithImg(std::nullopt, std::nullopt,
                                    [weak] {
                                        if (const auto self = weak.lock()) self->backAction();
                                    },
                                    weak, {0, 0});
    setStatisName(std::string("我的视频-已下载"));
}

std::shared_ptr<ui::TableView> DownViewController::makeTable(const gfx::Rect& frame) {
    auto table = QVTableView::create(frame);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    table->setRowHeight(kRowHeight);
    table->setDataSource(sharedAs<ui::TableViewDataSource>());
    table->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(table);
    return table;
}

void DownViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The bar may have been built from this page's items before it loaded its view.
    if (const auto navigation = navigationController()) navigation->navigationBar()->reloadItems();
    DownManager::sharedDownloadManager().setDownloadDelegate(sharedAs<DownLoadDelegate>());
    switchBtn->btnSetDelegate(sharedAs<DWBtnTitleDelete>());
    auto frame = switchBtn->frame();
    frame.size.width = view()->bounds().size.width;
    switchBtn->setFrame(frame);
}

void DownViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    switchBtn->btnSetDelegate({});
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void DownViewController::backAction() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    auto& queue = DownManager::sharedDownloadManager();
    if (queue.downloadDelegate() == sharedAs<DownLoadDelegate>()) queue.setDownloadDelegate(nullptr);
}

// ---- Loading ----

void DownViewController::initTableData() {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    const auto generation = ++loadGeneration_;
    auto snapshot = snapshotDownRecords(DownManager::sharedDownloadManager().getCurrentDownList());
    const std::weak_ptr<DownViewController> weak = sharedAs<DownViewController>();
    fnd::WorkQueue::global().async([weak, generation, snapshot = std::move(snapshot)]() mutable {
        auto lists = buildDownRows(snapshot);
        // The records are released on the main loop, where the queue changes them.
        fnd::RunLoop::main().post(
            [weak, generation, lists = std::move(lists), snapshot = std::move(snapshot)]() mutable {
                snapshot.clear();
                if (const auto self = weak.lock()) self->takeRows(std::move(lists), generation);
            });
    });
}

void DownViewController::takeRows(DownRowLists lists, std::uint64_t generation) {
    // A later load is on its way: its rows are the current ones.
    if (generation != loadGeneration_) return;
    loadedGeneration_ = generation;
    for (const auto& row : lists.finished) {
        if (!row.group) row.records.front()->itemVideoSize = row.size;
    }
    arrVideo = std::move(lists.finished);
    arrTemp = std::move(lists.unfinished);
    updateTableView();
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void DownViewController::updateTableView() {
    const bool empty = arrShow().empty();
    currentTableV->setSeparatorStyle(empty ? ui::TableViewCellSeparatorStyle::None
                                           : ui::TableViewCellSeparatorStyle::SingleLine);
    if (empty) {
        const char* notice = selectedTab == kFinishedTab ? "本地无缓存视频" : "本地可下载视频";
        Common::showAlertTextOnViewFrame(currentTableV, 0, std::string(notice), std::nullopt, nullptr, {});
    } else {
        Common::hideAlertTextOnView(currentTableV);
    }
    currentTableV->reloadData();
}

// ---- Tabs ----

void DownViewController::btnSelectIndexAction(long index) {
    if (index != kFinishedTab && index != kUnfinishedTab) return;
    Common::hideAlertTextOnView(currentTableV);
    currentTableV->setContentOffset({0, 0}, false);
    setStatisName(fnd::stringWithFormat("我的视频-%@", switchBtn->titleofIndex(index - 1)));
    statisAdd();
    selectedTab = index;
    const bool finished = index == kFinishedTab;
    tableVFinish->setHidden(!finished);
    tableVTemp->setHidden(finished);
    currentTableV = finished ? tableVFinish : tableVTemp;
    if (finished) progressV.reset();
    updateTableView();
}

// ---- The queue's messages ----

bool DownViewController::responds(DownLoadDelegate::Op) const { return true; }

void DownViewController::downloadOneVideoBeginLoading() { updateTableView(); }

void DownViewController::downloadProgressAndIdentity(float progress, const std::string&) {
    downProgress = progress;
    if (progressV) progressV->setProgress(progress);
}

void DownViewController::downloadOneVideoFinishWithID(const std::string&) { initTableData(); }

void DownViewController::downloadVideoMergeFinish() { initTableData(); }

void DownViewController::downloadOneVideoFailWithID(const std::string&) {
    ui::Toast::show(view(), "下载地址失效", 2);
    updateTableView();
}

void DownViewController::downloadAllVideoFinish() {
    if (selectedTab != kUnfinishedTab || !arrTemp.empty()) return;
    Common::showAlertTextOnViewFrame(currentTableV, 0, std::string("已无可下载视频"), std::nullopt, nullptr, {});
}

// ---- Edit mode and clearing ----

void DownViewController::makeCleanButton() {
    const auto bounds = view()->bounds();
    cleanBtn = ui::Button::create(
        gfx::Rect{0, bounds.size.height - kCleanButtonHeight, bounds.size.width, kCleanButtonHeight});
    cleanBtn->setTitle("清 除", ui::ControlStates::Normal);
    cleanBtn->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    cleanBtn->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    const std::weak_ptr<DownViewController> weak = sharedAs<DownViewController>();
    cleanBtn->addTarget(
        weak,
        [weak] {
            if (const auto self = weak.lock()) self->cleanAllEvent();
        },
        ui::ControlEvent::TouchUpInside);
}

void DownViewController::editAction() {
    const auto item = navigationItem().rightBarButtonItem();
    if (!item) return;
    const bool entering = item->title().value_or("") == kEditTitle;
    item->setTitle(entering ? kDoneTitle : kEditTitle);
    tableVFinish->setEditing(entering, true);
    tableVTemp->setEditing(entering, true);
    if (entering) {
        if (!cleanBtn) makeCleanButton();
        view()->addSubview(cleanBtn);
    } else if (cleanBtn) {
        cleanBtn->removeFromSuperview();
    }
}

void DownViewController::cleanAllEvent() {
    ui::AlertView::create("确定要全部清空吗\n包括已下载的视频", "", sharedAs<ui::AlertViewDelegate>(),
                          std::string("取消"), {"确定"})
        ->show();
}

void DownViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long buttonIndex) {
    if (buttonIndex != 1) return;
    auto& queue = DownManager::sharedDownloadManager();
    // A running HLS video's segments would otherwise go on and write the folder again.
    queue.m3u8CancelDownload();
    const std::filesystem::path folder = videosFolder();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    queue.cleanPlistFile();
    arrVideo.clear();
    arrTemp.clear();
    progressV.reset();
    updateTableView();
    ui::Toast::show(view(), "全部清除成功", 3);
    fnd::FileSystem::createDirectory(folder);
}
