/*
 * Recognises requests for the beginning of a movie or playlist by path ending and Range header,
 * and delays an answer by sleeping on the calling thread.
 */
#include "SlowMovieStart.h"

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace site {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool asksForAMoviesStart(const httplib::Request& request) {
    if (!endsWith(request.path, ".mp4") && !endsWith(request.path, ".m3u8")) return false;
    const std::string range = request.get_header_value("Range");
    // "bytes=0-" and "bytes=0-499" both match; "bytes=500-" does not.
    return range.empty() || range.rfind("bytes=0-", 0) == 0;
}

void holdAnswer(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace site
