#pragma once

#include <string>

struct QVUserFriend;

// One row of the fans and follows lists.
struct QVUserListModel {
    std::string userId;
    std::string platform;
    std::string userName;
    std::string iconURL;

    static QVUserListModel modelWithUserFriend(const QVUserFriend& entry);
};
