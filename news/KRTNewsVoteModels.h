#pragma once

#include "platform/foundation/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One option of a poll.
struct KRTVoteList {
    std::string voteId;
    std::string title;
    std::string num;
    std::string sid;
    fnd::Json voters_user = fnd::Json::array();
    std::string votes_rank;
};

// One poll.
struct KRTNewsVoteModel {
    std::string voteId;
    std::string title;
    // Participants in total.
    std::string num;
    std::string end_time;
    // Its boolean value YES forces the results.
    fnd::Json showResult;
    std::vector<KRTVoteList> list;
    bool multiple = false;
    std::int64_t maxchoices = 0;
    // The user has voted (server side).
    bool is_poll = false;
    std::int64_t voters = 0;
    bool overt = false;
};

// A poll answer: "success" in `status` when it is good; `info` "forumVote" shows it in forum mode.
struct KRTNewsVoteModels {
    std::string status;
    std::string info;
    std::vector<KRTNewsVoteModel> data;

    // None when the answer is no dictionary.
    static std::optional<KRTNewsVoteModels> fromJson(const fnd::Json& json);
};
