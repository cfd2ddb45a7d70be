/*
 * Builds the loopback playlist address of a downloaded video, using the running shell's port, or
 * the default port when there is no shell.
 */
#include "video/LocalVideoAddress.h"

#include "ui/ApplicationShell.h"
#include "platform/foundation/format/StringWithFormat.h"

int localVideoServerPort() {
    const auto shell = ApplicationShell::current();
    return shell ? shell->localVideoServerPort() : ApplicationShell::kDefaultVideoServerPort;
}

std::string localVideoPlaylistAddress(const std::string& folder) {
    return fnd::stringWithFormat("http://127.0.0.1:%d/%@/movie.m3u8", localVideoServerPort(), folder);
}
