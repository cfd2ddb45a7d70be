#pragma once

#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace site {

// A comment the comment server accepted from a client during this run.
struct PostedComment {
    std::string file;      // the item's comment file name ("quorvex-20261213-2080206")
    std::string content;   // as the client typed it (decoded from the form)
    std::string username;
    std::string openid;
    std::string parentId;  // "" when it answers nothing
    std::string roomId;    // "" when no room was chosen
    std::string id;        // the id the server gave it
    std::time_t time = 0;  // site time of acceptance
};

// The comments accepted so far, shared by the post route and the routes that list comments
// (the barrage files), so that a comment written on a page comes back to its readers.
class PostedComments {
public:
    void add(PostedComment comment);
    // The accepted comments of one comment file, oldest first.
    std::vector<PostedComment> ofFile(const std::string& file) const;

private:
    mutable std::mutex mutex_;
    std::vector<PostedComment> comments_;
};

}  // namespace site
