/*
 * Declares a comment page that sends its own request, the first one as soon as its view has
 * loaded.
 */
#pragma once

#include "comments/QVUserTalkViewController.h"

// The user's hot comments.
class QVUserTalkHotViewController : public QVUserTalkViewController {
public:
    void viewDidLoad() override;
    void loadData() override;

protected:
    QVUserTalkHotViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
};
