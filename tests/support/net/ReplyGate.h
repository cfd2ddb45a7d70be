#pragma once

#include "tests/support/net/LoopbackServer.h"

#include <condition_variable>
#include <mutex>

namespace qvtest {

// Holds the requests of the routes that pass through it in the server until opened, counting how
// many are held at once: a case waits until the requests it expects are held, then opens.
class ReplyGate {
public:
    ReplyGate() = default;
    // Opens the gate and waits until every request it held has left: a server may still be
    // answering them when a case ends.
    ~ReplyGate();
    ReplyGate(const ReplyGate&) = delete;
    ReplyGate& operator=(const ReplyGate&) = delete;

    // Answers `reply` once the gate is open (or after 30 s, so that a failing case cannot hang the
    // server).
    Reply pass(Reply reply);
    void open();
    int held() const;
    int mostHeld() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    std::condition_variable left_;
    bool open_ = false;
    int held_ = 0;
    int mostHeld_ = 0;
};

}  // namespace qvtest
