#pragma once

// The rows of the signed-in user's own forum lists: favourite topics, replies and messages.

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <string>

// One favourite topic of the user.
struct KRTBBSFavoriteModel {
    std::string favid;
    std::string uid;
    std::string tid;  // JSON "id"
    std::string idtype;
    std::string spaceuid;
    std::string title;
    std::string descript;  // JSON "description"
    std::string dateline;
    std::string author;
    std::string authorid;
    std::string replies;
    std::string forum_name;
    std::string icon;

    static const fnd::ModelMap<KRTBBSFavoriteModel>& map();
};

// One of the user's own replies.
struct KRTBBSReplyModel {
    std::int64_t fid = 0;
    std::int64_t pid = 0;
    std::int64_t tid = 0;
    std::string first;
    std::string subject;
    std::string message;
    std::string position;
    std::string author;
    std::string authorid;
    std::string support;
    std::string against;
    std::string dateline;
    std::string platform;
    std::string version_code;
    std::string icon;
    std::string forum_name;

    static const fnd::ModelMap<KRTBBSReplyModel>& map();
};

// One forum message of the user.
struct KRTBBSNoticeModel {
    std::int64_t nid = 0;  // JSON "id"
    std::int64_t uid = 0;
    std::string type;  // "system" for a system message
    std::int64_t nnew = 0;
    std::string authorid;
    std::string author;
    std::string note;
    std::string dateline;
    std::int64_t from_id = 0;
    std::int64_t from_idtype = 0;
    std::int64_t from_num = 0;
    std::int64_t category = 0;
    std::string tid;
    std::string froum_name;
    std::string avatar_small;
    std::string position;

    static const fnd::ModelMap<KRTBBSNoticeModel>& map();
};
