/*
 * Flattens a list entry into a row; without a member record, name and avatar address stay empty.
 */
#include "comments/QVUserListModel.h"

#include "comments/QVUserFriend.h"

QVUserListModel QVUserListModel::modelWithUserFriend(const QVUserFriend& entry) {
    QVUserListModel row;
    row.userId = entry.userid;
    row.platform = entry.platform;
    if (entry.user) {
        row.userName = entry.user->username;
        row.iconURL = entry.user->logo;
    }
    return row;
}
