#pragma once

#include "net/HttpClient.h"

#include <cstdint>
#include <string>

// The forum's report of a post: a form POST of "/user/report" to the forum domain with the
// post, its table and the reason (the client adds its common fields). The block hears the
// states of HttpClient; the answer's "mesg" is the message for the user. Answers the tag.
struct HttpClientReport {
    static std::uint64_t requestBBSUserReportByPid(std::int64_t pid, std::int64_t posttableid, const std::string& reason,
                                                   HttpClient::HttpBlock block);
};
