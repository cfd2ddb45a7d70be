#pragma once

#include "forum/KRTBBSForumInfoModels.h"
#include "forum/KRTBBSListEntityModel.h"
#include "forum/KRTBBSPostModel.h"
#include "forum/KRTBBSTopicModel.h"
#include "forum/KRTBBSUserRecords.h"
#include "news/KRTNewsVoteModels.h"
#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The payload ("data") of every forum answer; each operation fills the fields it needs.
// The one JSON key "list" feeds six members: an array fills the five lists (each as its own
// row kind) and leaves `list` empty; an object fills `list` with one post and leaves the
// lists absent.
struct KRTBBSDataModel {
    std::vector<KRTBBSListEntityModel> catlist;
    std::vector<KRTBBSListEntityModel> forumlist;  // the board groups, each with its boards
    std::vector<KRTBBSListEntityModel> sublist;
    std::vector<KRTBBSListEntityModel> myfavList;  // the boards the user follows (JSON "favList")
    std::optional<KRTBBSStatisticsyModel> statistics;
    std::optional<KRTBBSUserInfoModel> bbs_user_info;
    std::optional<std::vector<KRTBBSFavoriteModel>> favlist;
    std::optional<std::vector<KRTBBSTopicModel>> topiclist;
    std::optional<std::vector<KRTBBSNoticeModel>> noticelist;
    std::optional<std::vector<KRTBBSPostModel>> postlist;
    std::optional<std::vector<KRTBBSReplyModel>> replylist;
    std::shared_ptr<KRTBBSPostModel> list;  // one post: the new reply of a reply request
    std::int64_t cur_page = 0;
    std::int64_t max_page = 0;
    std::int64_t per_page_num = 0;
    std::string name;  // "name", or "forum_name" without it
    std::int64_t fav = 0;
    std::string ban_icon;
    std::string icon;
    std::string order;
    std::string nav_title;
    std::int64_t special = 0;  // 1 for a poll topic
    std::optional<KRTNewsVoteModel> poll_data;

    static const fnd::ModelMap<KRTBBSDataModel>& map();

private:
    void readPoll(const fnd::Json& object);
};
