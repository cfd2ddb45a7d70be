/*
 * Declares a comment page that fetches through its own request, beginning when its view has
 * loaded.
 */
#pragma once

#include "comments/QVUserTalkViewController.h"

// The user's newest comments.
class QVUserTalkRecentViewController : public QVUserTalkViewController {
public:
    void viewDidLoad() override;
    void loadData() override;

protected:
    QVUserTalkRecentViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
};
