#pragma once

#include "ui/QVTableViewController.h"

#include <memory>
#include <optional>
#include <string>

class QVUserInfo;

// The "个人资料" page of another user's centre: gender, city, birth date and verification of
// that user's profile as most recently fetched; no rows before the first one. Profiles of
// other users (the signed-in user's own, fetched meanwhile) are not its user's and are ignored.
class QVUserInfoViewController : public QVTableViewController {
public:
    ~QVUserInfoViewController() override;

    // The user code of the centre's user; profiles of another code are ignored (none set: all
    // are taken).
    void setUserId(std::optional<std::string> userId) { userId_ = std::move(userId); }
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
    std::optional<std::string> userId_;
};
