#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>
#include <vector>

// One option of a poll.
struct KRTVoteList {
    std::string voteId;
    std::string title;
    std::string num;
};

// One poll.
struct KRTNewsVoteModel {
    std::string voteId;
    std::string title;
    std::vector<KRTVoteList> list;
};

// A poll answer: "success" in `status` when it is good.
struct KRTNewsVoteModels {
    std::string status;
    std::string info;
    std::vector<KRTNewsVoteModel> data;

    // None when the answer is no dictionary.
    static std::optional<KRTNewsVoteModels> fromJson(const fnd::Json& json);
};
