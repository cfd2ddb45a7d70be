#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One post of a topic: the head post or a reply, with the post it quotes.
struct KRTBBSPostModel {
    std::int64_t pid = 0;
    std::int64_t fid = 0;
    std::int64_t tid = 0;
    std::string first;  // head-post marker
    std::string author;
    std::string authorid;
    std::string subject;
    std::string dateline;  // seconds since 1970, as text
    std::string message;   // HTML
    std::string position;  // floor in the topic
    std::string avatar_small;
    std::string avatar_middle;
    std::string avatar_big;
    std::int64_t support = 0;
    std::int64_t against = 0;
    std::int64_t posttableid = 0;
    std::vector<std::string> img_list;
    std::string platform;
    std::string version_code;
    std::shared_ptr<KRTBBSPostModel> upost;  // the quoted post, none when it quotes nothing

    static const fnd::ModelMap<KRTBBSPostModel>& map();
};

namespace fnd {

// The quoted post, held by pointer since a post holds its own kind.
template <>
struct JsonValue<std::shared_ptr<KRTBBSPostModel>> {
    static bool read(const Json& value, std::shared_ptr<KRTBBSPostModel>& out);
    static Json write(const std::shared_ptr<KRTBBSPostModel>& post);
};

}  // namespace fnd
