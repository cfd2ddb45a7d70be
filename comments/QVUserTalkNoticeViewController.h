/*
 * Declares the comment page whose entries need their own parsing and whose rows need their own
 * cell. It asks for its first page once its view has loaded.
 */
#pragma once

#include "comments/QVUserTalkViewController.h"

// The replies other users wrote to the user's comments, with the quoted comment.
class QVUserTalkNoticeViewController : public QVUserTalkViewController {
public:
    void viewDidLoad() override;
    void loadData() override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    // Goes with the cell override above: a notice row is taller by its quote, so both must use the
    // same cell class.
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    QVUserTalkNoticeViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
    void addEntry(const fnd::Json& entry) override;
};
