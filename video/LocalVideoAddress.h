#pragma once

#include <string>

// The port the app's local video server listens on; 12345 while none is running (for
// example before the app has started it).
int localVideoServerPort();
// The address under which the local video server serves the playlist of a downloaded HLS
// video kept in Documents/videos/<folder>/.
std::string localVideoPlaylistAddress(const std::string& folder);
