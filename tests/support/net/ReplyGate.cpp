#include "tests/support/net/ReplyGate.h"

#include <algorithm>
#include <chrono>

namespace qvtest {

Reply ReplyGate::pass(Reply reply) {
    std::unique_lock lock(mutex_);
    ++held_;
    mostHeld_ = std::max(mostHeld_, held_);
    opened_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
    --held_;
    left_.notify_all();
    return reply;
}

ReplyGate::~ReplyGate() {
    std::unique_lock lock(mutex_);
    open_ = true;
    opened_.notify_all();
    left_.wait(lock, [this] { return held_ == 0; });
}

void ReplyGate::open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    opened_.notify_all();
}

int ReplyGate::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

int ReplyGate::mostHeld() const {
    std::lock_guard lock(mutex_);
    return mostHeld_;
}

}  // namespace qvtest
