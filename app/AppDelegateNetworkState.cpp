#include "app/AppDelegate.h"

// Hook: the network watcher answers the re-check with its messages.
void AppDelegate::updateNetWorkState() {}
