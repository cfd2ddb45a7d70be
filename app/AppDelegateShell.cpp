/*
 * Gives other code access to the root navigation controller and to the port of the local video
 * server.
 */
#include "app/AppDelegate.h"

#include "app/RootNAViewController.h"
#include "platform/foundation/net/HttpFileServer.h"
#include "platform/ui/core/Window.h"

std::shared_ptr<ui::NavigationController> AppDelegate::rootNavigationController() const { return rootNAVC; }

void AppDelegate::setCurrentScreenClass(const std::string& className) {
    if (rootNAVC) rootNAVC->setCurrentVCClass(className);
}

void AppDelegate::showRootNavigationController() {
    // Both must exist; otherwise the window keeps its current root.
    if (window && rootNAVC) window->setRootViewController(rootNAVC);
}

int AppDelegate::localVideoServerPort() const {
    // A server asked for port 0 listens on a port chosen when it started.
    const auto* server = httpServer();
    // A server that is stopped or has no port yet falls through to the default.
    if (server && server->isRunning() && server->listeningPort() > 0) return server->listeningPort();
    return kDefaultVideoServerPort;
}
