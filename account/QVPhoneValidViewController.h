#pragma once

#include "ui/QVViewController.h"

// The page on which a signed-in user binds a mobile phone number to the site account, titled
// "手机验证". So far only the page itself: the number and code fields come with the accounts work.
class QVPhoneValidViewController : public QVViewController {
public:
    void viewDidLoad() override;

protected:
    QVPhoneValidViewController() = default;
    friend class ui::ViewController;
};
