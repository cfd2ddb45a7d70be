#pragma once

#include "forum/KRTBBSDataModel.h"
#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <optional>
#include <string>

class HttpClient;

// The envelope of every forum answer.
struct KRTBBSModel {
    std::int64_t status = 0;  // 1 success, -1 the user must sign in, anything else a refusal
    std::string mesg;         // the message for the user
    std::optional<KRTBBSDataModel> data;

    static const fnd::ModelMap<KRTBBSModel>& map();
    // The model of a finished request's parsed answer; none when the answer is no dictionary.
    static std::optional<KRTBBSModel> fromClient(const HttpClient& client);
};
