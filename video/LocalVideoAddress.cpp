#include "video/LocalVideoAddress.h"

#include "app/AppDelegate.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/HttpFileServer.h"

int localVideoServerPort() {
    const auto app = AppDelegate::shareAppDelegate();
    const auto* server = app ? app->httpServer() : nullptr;
    // A server asked for port 0 listens on a port chosen when it started.
    if (server && server->isRunning() && server->listeningPort() > 0) return server->listeningPort();
    return AppDelegate::kDefaultVideoServerPort;
}

std::string localVideoPlaylistAddress(const std::string& folder) {
    return fnd::stringWithFormat("http://127.0.0.1:%d/%@/movie.m3u8", localVideoServerPort(), folder);
}
