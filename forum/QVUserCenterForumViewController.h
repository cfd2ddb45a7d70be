#pragma once

#include "ui/QVViewController.h"

// The signed-in user's forum page in the user centre; an empty page so far.
class QVUserCenterForumViewController : public QVViewController {
protected:
    QVUserCenterForumViewController() = default;
    friend class ui::ViewController;
};
