/*
 * Ties JSON keys to the fields of a list entry in one table, built on first use.
 */
#include "comments/QVUserFriend.h"

const fnd::ModelMap<QVUserFriend>& QVUserFriend::map() {
    using M = QVUserFriend;
    static const fnd::ModelMap<M> map{
        fnd::field("platform", &M::platform),
        fnd::field("userid", &M::userid),
        fnd::field("updatetime", &M::updatetime),
        fnd::field("user", &M::user),
    };
    return map;
}
