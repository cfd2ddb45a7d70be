/*
 * Fills a table with one user's comments, page by page, and opens the commented item when a row is
 * tapped. A request's reply passes through usercentre::loadPage to the block in loadEntries, which
 * turns its entries into records in talkArray_; loadFinish then reloads the table. The row count,
 * cells, heights and taps read that array, so a change to it shows only after a reload. The page
 * number, kept in UserCentreListOwner and moved by the refresh blocks, decides whether a reply
 * replaces the rows or adds to them.
 */
#include "comments/QVUserTalkViewController.h"

#include "comments/QVComment.h"
#include "comments/QVTalk.h"
#include "comments/QVUserTalkViewCell.h"
#include "comments/UserCentrePaging.h"
#include "mall/QVActivityDetailWebViewController.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "match/QVDetailViewController.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controller/NavigationController.h"

#include <algorithm>

void QVUserTalkViewController::viewDidLoad() {
    QVTableViewController::viewDidLoad();
    auto& table = *tableView();
    table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The cell method only dequeues and never makes a cell itself, so the class has to be
    // registered before rows are asked for.
    table.registerCellClass<QVUserTalkViewCell>(QVUserTalkViewCell::kReuseIdentifier);
    // The pull-up block adds 1 before it loads, so starting from 1 makes the first pull-up ask for
    // page 2.
    setPage(1);
    usercentre::installPaging(*this);
}

// ---- Loading ----

void QVUserTalkViewController::loadEntries(const fnd::Promise<fnd::Json>& request) {
    usercentre::loadPage(*this, request, [](QVUserTalkViewController& self, const fnd::Json& reply) {
        // Old rows go only once a page 1 reply is here, so a failed refresh leaves them on screen.
        // The number is read when the reply arrives, not when the request was sent.
        if (self.page() <= 1) self.clear();
        const fnd::Json list = usercentre::listOf(reply);
        self.loading(list);
        for (const auto& entry : list) self.addEntry(entry);
    });
}

void QVUserTalkViewController::addEntry(const fnd::Json& entry) {
    // An entry that gives no QVComment is skipped and adds no row.
    if (const auto comment = fnd::modelFromJson<QVComment>(entry)) didAddComment(*comment);
}

void QVUserTalkViewController::loading(const fnd::Json& list) {
    // Counts the entries of this one answer, including those addEntry skips: 5 keep the pull-up
    // going, 4 end it. A reply without a list arrives as an empty array and ends it too.
    if (!list.is_array() || list.size() < kFullPage) endRefreshingWithNoMoreData(*tableView());
}

void QVUserTalkViewController::loadFinish() {
    // Runs after a failed request as well as a good one, so the refresh indicators stop in both
    // cases.
    endRefreshing(*tableView());
    tableView()->reloadData();
}

void QVUserTalkViewController::didAddComment(const QVComment& comment) {
    talkArray_.push_back(QVUserTalkModel::modelWithComment(comment));
}

void QVUserTalkViewController::didAddTalk(const QVTalk& talk) { talkArray_.push_back(QVUserTalkModel::modelWithTalk(talk)); }

// ---- Table ----

QVUserTalkModel QVUserTalkViewController::modelAt(const ui::IndexPath& indexPath) const {
    // A negative row turns into a huge unsigned number, so the single comparison below catches
    // both ends of the range.
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < talkArray_.size() ? talkArray_[row] : QVUserTalkModel{};
}

long QVUserTalkViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(talkArray_.size());
}

std::shared_ptr<ui::TableViewCell> QVUserTalkViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVUserTalkViewCell>(
        table.dequeueReusableCellWithIdentifier(QVUserTalkViewCell::kReuseIdentifier));
    if (cell) cell->setTalkModel(modelAt(indexPath));
    return cell;
}

double QVUserTalkViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                  const ui::IndexPath& indexPath) {
    return QVUserTalkViewCell::tableViewHeightByModel(table, modelAt(indexPath));
}

void QVUserTalkViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const QVUserTalkModel model = modelAt(indexPath);
    didPushWithFileName(model.fileName, model.floor, model.showId);
}

// ---- Opening the item ----

std::optional<std::string> QVUserTalkViewController::linkPathOfFileName(const std::string& fileName) {
    const auto parts = fnd::split(fileName, "-");
    const std::string& last = parts.empty() ? fileName : parts.back();
    // Needs a part that is exactly "news"; the later search of the whole key also finds the word
    // inside a longer part.
    const bool newsPart = std::find(parts.begin(), parts.end(), "news") != parts.end();
    // The third part becomes the folder and underscores in the first turn into dashes:
    // "a_b-news-c-7" gives "/c/a-b/7.htm".
    if (newsPart && parts.size() >= 4)
        return "/" + parts[2] + "/" + fnd::replaceAll(parts[0], "_", "-") + "/" + last + ".htm";
    // Three parts swap the first two: "x-y-7" gives "/quorvex/y/x/7.htm". This comes before the
    // search for "news" below, so a three-part key holding that word still gets a link.
    if (parts.size() == 3) return "/quorvex/" + parts[1] + "/" + parts[0] + "/" + parts[2] + ".htm";
    if (parts.size() < 4 || fnd::contains(fileName, "news")) return std::nullopt;
    std::string tail;
    if (parts.size() == 4) tail = parts[2] + "-" + parts[3] + ".htm";
    if (parts.size() == 5) tail = parts[2] + "-" + parts[3] + "-" + parts[4] + ".htm";
    // The folder comes from a search of the whole key, "nba" first, and the second part is not
    // copied itself: "a-nba-7-8" gives "/nba/a/7-8.htm".
    const char* folder = fnd::contains(fileName, "nba") ? "nba" : fnd::contains(fileName, "zuqiu") ? "zuqiu" : "other";
    std::string path(1, '/');
    path.append(folder).append(1, '/').append(parts[0]).append(1, '/').append(tail);
    return path;
}

void QVUserTalkViewController::didPushWithFileName(const std::string& fileName, std::int64_t floor,
                                                   std::int64_t showId) {
    const auto navigation = navigationController();
    if (!navigation) return;
    const auto parts = fnd::split(fileName, "-");
    const std::string last = parts.empty() ? fileName : parts.back();
    // Shop keys are picked out before any link is built, and what follows the last dash is the id:
    // "daogou_product-42" opens item 42.
    if (fnd::contains(fileName, "daogou_product")) {
        auto product = ui::ViewController::create<QVGoodesDetailWebViewController>();
        product->setItemId(last);
        product->setFloor(static_cast<long>(floor), static_cast<long>(showId));
        product->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(product, true);
        return;
    }
    if (fnd::contains(fileName, "daogou_promotion")) {
        auto promotion = ui::ViewController::create<QVActivityDetailWebViewController>();
        promotion->setActivityID(last);
        promotion->setFloor(static_cast<long>(floor), static_cast<long>(showId));
        promotion->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(promotion, true);
        return;
    }
    auto detail = ui::ViewController::create<QVDetailViewController>();
    // A key without a link still opens the page, with an empty link.
    detail->setNeiyeLinkURL(linkPathOfFileName(fileName).value_or(""), 3);
    detail->setFloor(floor, showId);
    navigation->pushViewController(detail, true);
}
