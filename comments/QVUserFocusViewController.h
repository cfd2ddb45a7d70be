/*
 * Declares the user list that brings its own title and page request, leaving rows and paging to
 * its base.
 */
#pragma once

#include "comments/QVUserListViewController.h"

// The users a user follows.
class QVUserFocusViewController : public QVUserListViewController {
public:
    void loadData() override;

protected:
    QVUserFocusViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
};
