/*
 * Shows the TV channels in a table and opens the chosen one in a player page. viewDidLoad starts
 * the fetch under a waiting overlay; takeAnswer removes the overlay, fills tvList and reloads the
 * table, whose callbacks read tvList by row. The overlay is also removed when the page goes away,
 * because the fetch may never call back.
 */
#include "video/KRTTvListViewController.h"

#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "platform/kits/TVPlayerKit.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"
#include "video/CustomPlayerController.h"
#include "video/KRTTvConfigHelper.h"
#include "video/KRTTvUploadServerParams.h"

void KRTTvListViewController::viewDidLoad() {
    // This page sets itself up; the setting pages' own load steps are not run.
    ui::ViewController::viewDidLoad();
    tvList.clear();
    ui::bindBackgroundColor(view(), "BG");
    setTitle("直播列表");
    setStatisName(std::string("电视直播"));
    fetchTvList();
}

void KRTTvListViewController::viewWillDisappear(bool animated) {
    SettingBaseViewController::viewWillDisappear(animated);
    // A fetch that never answers leaves no overlay behind.
    Common::hideWaitingOnView(waitingHost_.lock());
}

void KRTTvListViewController::fetchTvList() {
    Common::showWaitingOnViewControl(sharedAs<KRTTvListViewController>());
    // Remembered now because a popped page can no longer reach its navigation controller. It is
    // held weakly, so the page does not keep that view alive.
    if (const auto navigation = navigationController()) waitingHost_ = navigation->view();
    const std::weak_ptr<KRTTvListViewController> weak = sharedAs<KRTTvListViewController>();
    KRTTvConfigHelper::sharedInstance().fetchTvListByParams(KRTTvUploadServerParams{}, [weak](const fnd::Json& answer) {
        if (const auto self = weak.lock()) self->takeAnswer(answer);
    });
}

void KRTTvListViewController::takeAnswer(const fnd::Json& answer) {
    // Comes before the type check, so an answer that is not an array still clears the overlay.
    Common::hideWaitingOnViewControl(sharedAs<KRTTvListViewController>());
    if (!answer.is_array()) return;
    // An element that cannot be read becomes an empty channel instead of being skipped, so rows
    // keep the positions of the answer.
    for (const auto& element : answer) {
        // Each element becomes a channel; a missing key leaves its field empty.
        tvList.push_back(fnd::modelFromJson<KRTTvModel>(element).value_or(KRTTvModel{}));
    }
    tableView()->reloadData();
}

// takeAnswer reaches this with its first array, after tvList is filled, so the new table finds its
// rows ready.
const std::shared_ptr<QVTableView>& KRTTvListViewController::tableView() {
    if (!tableView_) {
        tableView_ = QVTableView::create(view()->bounds());
        tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
        tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
        tableView_->registerCellClass<QVTableViewCell>(kCellIdentifier);
        view()->addSubview(tableView_);
    }
    return tableView_;
}

long KRTTvListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(tvList.size());
}

std::shared_ptr<ui::TableViewCell> KRTTvListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A missing cell or a row past the end sets no text.
    if (cell && row < tvList.size()) cell->textLabel()->setText(tvList[row].videoName);
    return cell;
}

void KRTTvListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // A negative row turns into a huge unsigned number, so the single comparison below rejects it
    // too.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= tvList.size()) return;
    const auto player = ui::ViewController::create<CustomPlayerController>();
    // The kit is given the player page before it is presented.
    kit::TVPlayerKit::shared().load(tvList[row].videoId, player, "1");
    // The row stays selected.
    presentViewController(player, true);
}
