#pragma once

#include "account/QVUserMessage.h"
#include "platform/foundation/JsonFwd.h"
#include "ui/QVTableViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

// The signed-in user's messages ("消息" in the user centre): private messages and the notices
// about followed teams, paged backwards by the id of the last entry, refreshed by a pull; a tap
// opens the message.
class QVUserMessageViewController : public QVTableViewController {
public:
    // A page with fewer objects than this (before the followed-team filter) is the last one.
    static constexpr std::size_t kPageSize = 5;

    std::string className() const override { return "QVUserMessageViewController"; }
    void viewDidLoad() override;

    std::vector<QVUserMessage> messageList;
    std::int64_t messageLastId = 0;

    void fetchMessageList();
    void handleReply(const fnd::Json& reply);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    QVUserMessageViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
};
