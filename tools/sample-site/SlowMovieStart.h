#pragma once

namespace httplib {
struct Request;
}  // namespace httplib

namespace site {

// Whether a request asks for the first bytes of a movie file (an MP4 or an HLS playlist): no
// range, or a range from byte 0. The site can hold such answers back (--slow-movie-start) to
// play a slow video host.
bool asksForAMoviesStart(const httplib::Request& request);

// Holds the calling connection `seconds` (real time) before it answers.
void holdAnswer(double seconds);

}  // namespace site
