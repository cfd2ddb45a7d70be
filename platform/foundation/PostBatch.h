#pragma once

#include "platform/foundation/Task.h"

#include <vector>

namespace fnd {

// While one is open on a thread, what that thread posts to the main loop is collected, and it
// is posted as one task when the batch closes, the calls in the order posted: a thread that
// hands over many results at once (the network thread's turn) wakes the loop once instead of
// once a result. A batch opened inside another on the same thread joins the outer one.
// Never wait for the loop to run something posted while a batch is open: it is not posted yet.
class PostBatch {
public:
    PostBatch();
    ~PostBatch();
    PostBatch(const PostBatch&) = delete;
    PostBatch& operator=(const PostBatch&) = delete;

    // Adds the task to the batch open on this thread; false (the task untouched) when none is.
    static bool collect(Task& task);

private:
    std::vector<Task> tasks_;
    bool outermost_ = false;
};

}  // namespace fnd
