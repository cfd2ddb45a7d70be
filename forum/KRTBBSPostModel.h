#pragma once

#include <cstdint>
#include <string>

// One forum post, as the post-report form reads it.
struct KRTBBSPostModel {
    std::int64_t pid = 0;
    std::int64_t posttableid = 0;
    std::string author;
    std::string dateline;  // seconds since 1970, as text
    std::string message;
};
