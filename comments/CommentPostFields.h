#pragma once

#include "platform/foundation/JsonFwd.h"

#include <cstdint>
#include <string>

// What one comment post says; the device, account and app values are added by commentPostFields.
struct CommentPost {
    std::string content;   // as typed; the request layer escapes it once
    std::string file;      // the item's comment file name
    std::string parentId;  // the answered comment's id, "" for a new comment
    std::string roomId;    // the chosen room's id, "" when none is chosen
    std::int64_t t = 0;    // Unix time in whole seconds, signed with the salt
};

// The thirteen fields of a comment post, in the order the comment host reads them. Without an
// open id of an outside login the post is signed: "key" is the MD5 of t's decimal text followed
// by the comment salt setting ("commentPostSalt"); with one, "key" is empty.
fnd::Json commentPostFields(const CommentPost& post);

// The signature of a post sent at Unix time t.
std::string commentPostKey(std::int64_t t);
