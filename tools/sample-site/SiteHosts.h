#pragma once

// The hosts the site answers for, and the picture folders its answers point at, where more
// than one group of routes names them.

namespace site {

inline constexpr const char* kCommentHost = "comment.qv.quorvex.test";
inline constexpr const char* kCommentCacheHost = "comment.qvcdn.quorvex.test";
inline constexpr const char* kForumHost = "bbs.qv.quorvex.test";
inline constexpr const char* kGuessHost = "guess.qv.quorvex.test";
inline constexpr const char* kUserCentreHost = "u.qv.quorvex.test";

inline constexpr const char* kForumPictures = "http://img.qvcdn.quorvex.test/forum/";
inline constexpr const char* kNewsPictures = "http://img.qvcdn.quorvex.test/news/";
inline constexpr const char* kAvatars = "http://img.qvcdn.quorvex.test/avatar/";

}  // namespace site
