#pragma once

#include "tests/support/net/LoopbackServer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qvtest {

// One answer a reader with a byte limit is tried with, and whether it stays within the limit.
struct ByteLimitReply {
    std::string name;
    Reply reply;
    bool withinLimit = false;
};

// The four answers every byte limit is tried with: a body of exactly `limit` bytes, one a byte
// past it, one that never ends (the server gives up only at `endlessUpTo` bytes) and a length past
// the limit whose body is held back, which only a reader that refuses it from its length alone
// ends before the server gives up. `ofSize` makes a reply whose body has the given size.
inline std::vector<ByteLimitReply> byteLimitReplies(const std::function<Reply(std::size_t)>& ofSize,
                                                    std::size_t limit, std::size_t smallSize,
                                                    std::size_t endlessUpTo = std::size_t{64} << 20) {
    auto endless = ofSize(smallSize);
    endless.chunkedUpTo = endlessUpTo;
    auto held = ofSize(limit + 1);
    held.truncateAfter = 0;
    held.stallSeconds = 120;
    return {
        {"a body of exactly the limit", ofSize(limit), true},
        {"a body a byte past the limit", ofSize(limit + 1), false},
        {"a body that never ends", endless, false},
        {"a length past the limit, its body held back", held, false},
    };
}

}  // namespace qvtest
