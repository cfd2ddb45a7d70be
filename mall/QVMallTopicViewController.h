#pragma once

#include "ui/BaseViewController.h"

#include <string>

// A mall topic page listing the topic's products.
class QVMallTopicViewController : public BaseViewController {
public:
    const std::string& topicId() const { return topicId_; }
    void setTopicId(const std::string& topicId) { topicId_ = topicId; }

protected:
    QVMallTopicViewController() = default;
    friend class ui::ViewController;

private:
    std::string topicId_;
};
