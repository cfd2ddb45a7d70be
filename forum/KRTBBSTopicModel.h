#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <string>
#include <vector>

// One topic of a topic list (a board's, a member's or the sticky ones).
struct KRTBBSTopicModel {
    std::int64_t tid = 0;
    std::int64_t fid = 0;
    std::string author;
    std::string authorid;
    std::string subject;
    std::string dateline;  // seconds since 1970, as text
    std::string lastpost;  // time of the last reply, seconds since 1970; the board pages by it
    std::string lastposter;
    std::string views;
    std::string replies;
    std::string attachment;
    std::string posttableid;
    std::vector<std::string> img_list;  // thumbnails (paths holding "/small/")
    std::int64_t support = 0;
    std::int64_t against = 0;
    std::string forum_name;
    std::string displayorder;
    std::string icon;
    std::string avatar_small;
    bool isTop = false;  // set by the board page on the sticky topics it lists first

    static const fnd::ModelMap<KRTBBSTopicModel>& map();
};
