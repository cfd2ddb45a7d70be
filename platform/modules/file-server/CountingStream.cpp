/*
 * Caps what each request reads; cutOff_, once set, outlasts the request.
 */
#include "platform/modules/file-server/CountingStream.h"

#include <algorithm>

namespace fnd::bounded_http {

ssize_t CountingStream::read(char* ptr, std::size_t size) {
    if (count_ >= limit_) {
        cutOff_ = true;
        return -1;
    }
    // With limit 100 and 90 counted, at most 10 are read.
    const ssize_t got = inner_.read(ptr, std::min(size, limit_ - count_));
    if (got < 0) cutOff_ = true;
    if (got > 0) count_ += static_cast<std::size_t>(got);
    return got;
}

}  // namespace fnd::bounded_http
