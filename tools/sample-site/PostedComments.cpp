/*
 * Keeps accepted comments in arrival order behind one mutex; lookups return copies, so callers can
 * read them after the lock is released.
 */
#include "PostedComments.h"

#include <utility>

namespace site {

void PostedComments::add(PostedComment comment) {
    const std::lock_guard lock(mutex_);
    comments_.push_back(std::move(comment));
}

std::vector<PostedComment> PostedComments::ofFile(const std::string& file) const {
    const std::lock_guard lock(mutex_);
    std::vector<PostedComment> found;
    for (const auto& comment : comments_) {
        if (comment.file == file) found.push_back(comment);
    }
    return found;
}

}  // namespace site
