/*
 * Adapts the shared user list page to fans by overriding how its data is loaded.
 */
#pragma once

#include "comments/QVUserListViewController.h"

// A user's fans.
class QVUserFansViewController : public QVUserListViewController {
public:
    void loadData() override;

protected:
    QVUserFansViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
};
