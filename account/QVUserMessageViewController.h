#pragma once

#include "ui/QVViewController.h"

#include <string>

// The user centre's message page, titled "消息"; an empty page so far.
class QVUserMessageViewController : public QVViewController {
public:
    void viewDidLoad() override;

protected:
    QVUserMessageViewController() = default;
    friend class ui::ViewController;
};
