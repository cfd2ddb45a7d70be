#pragma once

#include <string>

// Told by a board page, when it is left after its follow button was tapped, that the followed
// boards may have changed ("关注改变").
class KRTBBSForumDetailChangeDelegate {
public:
    virtual ~KRTBBSForumDetailChangeDelegate() = default;
    virtual void userDoChangeWork(const std::string& text) = 0;
};

// Told by the topic composer that a topic was posted ("发表成功！").
class UserSendPostActionDelegate {
public:
    virtual ~UserSendPostActionDelegate() = default;
    virtual void userSendPostCompleted(const std::string& text) = 0;
};
