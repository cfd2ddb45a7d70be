#pragma once

#include "ui/QVTableViewController.h"

#include <memory>

class QVUserInfo;

// The "个人资料" page of another user's centre: gender, city, birth date and verification of
// the profile most recently fetched (whoever's it is); no rows before the first one.
class QVUserInfoViewController : public QVTableViewController {
public:
    ~QVUserInfoViewController() override;

    const std::shared_ptr<QVUserInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(const std::shared_ptr<QVUserInfo>& userInfo);

    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;

protected:
    QVUserInfoViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
    // Starts observing the profile fetches.
    void init() override;

private:
    std::shared_ptr<QVUserInfo> userInfo_;
};
