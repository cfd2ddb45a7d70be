/*
 * Builds the complete line first, then writes it with a single fwrite under one lock shared by all
 * callers.
 */
#include "platform/foundation/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace fnd {

void log(std::string_view line) {
    static std::mutex mutex;
    std::string text = "[quorvex] ";
    text.append(line);
    text.push_back('\n');
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace fnd
