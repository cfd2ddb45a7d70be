/*
 * Fetches pages of private messages and team notices and shows them as one list. fetchMessageList
 * asks for a page by messageLastId, and handleReply appends it, or replaces the list when the id
 * is 0. The pull and the footer differ only in the id they set, which has to happen before the
 * fetch. The table callbacks index messageList directly, so a change to it has to be followed by
 * reloadData.
 */
#include "account/QVUserMessageViewController.h"

#include "account/KRTNoticeMessage.h"
#include "account/QVAPIHelperUserCenter.h"
#include "account/QVUserMessageDetailViewController.h"
#include "account/QVUserMessageViewCell.h"
#include "follow/AttentionTeamManager.h"
#include "platform/ui/controller/NavigationController.h"
#include "ui/AppRefreshControl.h"
#include "ui/BaseScreenLinks.h"

#include <string>

namespace {

// The list of a section of the reply's data ("msg" or "notice"); null when it has none.
const fnd::Json* messageSectionList(const fnd::Json& data, const char* section) {
    const auto part = data.find(section);
    if (part == data.end() || !part->is_object()) return nullptr;
    const auto list = part->find("list");
    return list != part->end() && list->is_array() ? &*list : nullptr;
}

bool messageConcernsFollowedTeam(const QVUserMessage& message) {
    // isFocusWithMessage is given a KRTNoticeMessage, so the shared MessageRecord part is copied
    // into a fresh one.
    KRTNoticeMessage notice;
    static_cast<MessageRecord&>(notice) = message;
    return AttentionTeamManager::sharedManager().isFocusWithMessage(notice);
}

}  // namespace

void QVUserMessageViewController::viewDidLoad() {
    QVTableViewController::viewDidLoad();
    if (title().empty()) setTitle("消息");
    messageList.clear();
    auto& table = *tableView();
    table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Registered before the first row is asked for, since rows are dequeued by this identifier.
    table.registerCellClass<QVUserMessageViewCell>(QVUserMessageViewCell::kReuseIdentifier);
    fetchMessageList();
    // The blocks outlive this call, so a strong pointer in them could keep a closed page alive.
    const std::weak_ptr<QVUserMessageViewController> weak = sharedAs<QVUserMessageViewController>();
    headerRefreshingWithBlock(table, [weak] {
        if (const auto self = weak.lock()) {
            self->messageLastId = 0;
            self->fetchMessageList();
        }
    });
    footerRefreshingWithBlock(table, [weak] {
        if (const auto self = weak.lock()) {
            self->messageLastId = self->messageList.empty() ? 0 : self->messageList.back().noticeMessageID;
            self->fetchMessageList();
        }
    });
}

void QVUserMessageViewController::fetchMessageList() {
    const std::weak_ptr<QVUserMessageViewController> weak = sharedAs<QVUserMessageViewController>();
    QVAPIHelperUserCenter::fetchUserMessageListWithPage(QVAPIHelper::sharedInstance(), std::to_string(messageLastId))
        .then(
            [weak](const fnd::Json& reply) {
                if (const auto self = weak.lock()) self->handleReply(reply);
            },
            [weak](const fnd::Error&) {
                const auto self = weak.lock();
                if (!self) return;
                // A failed fetch ends the refresh and keeps the rows already shown.
                endRefreshing(*self->tableView());
                self->tableView()->reloadData();
            });
}

void QVUserMessageViewController::handleReply(const fnd::Json& reply) {
    auto& table = *tableView();
    // Ended before the reply is looked at, so an unusable one does not leave the refresh running.
    endRefreshing(table);
    if (!reply.is_object()) return;
    const auto data = reply.find("data");
    if (data != reply.end() && data->is_object()) {
        // Cleared only once data has arrived, so the old rows stay visible during a refresh.
        if (messageLastId == 0) messageList.clear();
        // Counts what the server sent, before undecodable entries and notices of other teams are
        // dropped. Two messages and three notices about unfollowed teams add 2 rows but count 5,
        // which is not below kPageSize, so the footer stays open.
        std::size_t objects = 0;
        if (const auto* list = messageSectionList(*data, "msg")) {
            objects += list->size();
            for (const auto& element : *list)
                if (auto message = fnd::modelFromJson<QVUserMessage>(element)) messageList.push_back(*message);
        }
        if (const auto* list = messageSectionList(*data, "notice")) {
            objects += list->size();
            for (const auto& element : *list) {
                auto message = fnd::modelFromJson<QVUserMessage>(element);
                if (message && messageConcernsFollowedTeam(*message)) messageList.push_back(*message);
            }
        }
        // A reply with neither list counts 0 and ends the paging as well.
        if (objects < kPageSize) endRefreshingWithNoMoreData(table);
    }
    table.reloadData();
}

long QVUserMessageViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(messageList.size());
}

std::shared_ptr<ui::TableViewCell> QVUserMessageViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVUserMessageViewCell>(
        table.dequeueReusableCellWithIdentifier(QVUserMessageViewCell::kReuseIdentifier));
    // at() throws for a row that is not in the list instead of reading past its end.
    if (cell) cell->setUserMessage(messageList.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double QVUserMessageViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                     const ui::IndexPath& indexPath) {
    return QVUserMessageViewCell::heightWithTableView(table, messageList.at(static_cast<std::size_t>(indexPath.row)));
}

void QVUserMessageViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto navigation = navigationController();
    // A page outside a navigation stack uses the root one; with neither, the tap does nothing.
    if (!navigation) navigation = BaseScreenLinks::rootNAVC();
    if (!navigation) return;
    auto detail = ui::ViewController::create<QVUserMessageDetailViewController>();
    // Handed over before the push, as the detail page's viewDidLoad reads it to choose its
    // request.
    detail->setReceiveMessage(messageList.at(static_cast<std::size_t>(indexPath.row)));
    navigation->pushViewController(detail, true);
}
