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

// The answers a limit counted after decoding is tried with: gzipped JSON lists that decode to
// exactly `limit` bytes and to a byte more, a gzip of zeros that decodes to twice the limit, and
// chunks that never end (the server gives up at 256 MiB).
inline std::vector<ByteLimitReply> decodedByteLimitReplies(std::size_t limit) {
    const auto gzipped = [](std::string body) {
        Reply reply = Reply::json(std::move(body));
        reply.encoding = Reply::Encoding::Gzip;
        return reply;
    };
    // A JSON list padded with blanks to `length` bytes.
    const auto listOf = [](std::size_t length) { return "[" + std::string(length - 2, ' ') + "]"; };
    Reply endless = Reply::json("");
    endless.chunkedUpTo = std::size_t{256} << 20;
    return {
        {"a gzip that decodes to exactly the limit", gzipped(listOf(limit)), true},
        {"a gzip that decodes a byte past it", gzipped(listOf(limit + 1)), false},
        {"a gzip of zeros that decodes far past it", gzipped(std::string(2 * limit, '\0')), false},
        {"chunks without end", endless, false},
    };
}

}  // namespace qvtest
