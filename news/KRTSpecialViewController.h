#pragma once

#include "ui/BaseViewController.h"

#include <optional>
#include <string>

// A special-topic page: loads its topic when shown.
class KRTSpecialViewController : public BaseViewController {
public:
    const std::optional<std::string>& topicID() const { return topicID_; }
    void setTopicID(const std::optional<std::string>& topicID) { topicID_ = topicID; }
    // The topic's address.
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(const std::optional<std::string>& url) { url_ = url; }
    // The page offers its own way back.
    bool barExit = false;

protected:
    KRTSpecialViewController() = default;
    friend class ui::ViewController;

private:
    std::optional<std::string> topicID_;
    std::optional<std::string> url_;
};
