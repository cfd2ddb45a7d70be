/*
 * Resets four shared owners in turn; the first call also resets URLRequest and the class-level
 * user-agent cache.
 */
#include "net/RequestLayerTesting.h"

#include "net/HttpClient.h"
#include "net/QVAccount.h"
#include "net/RequsetManager.h"
#include "platform/foundation/net/HttpOperationQueue.h"

void resetRequestLayerForTesting() {
    RequsetManager::resetForTesting();
    QVAccount::resetForTesting();
    HttpClient::sharedQueue().resetForTesting();
    fnd::HttpOperationQueue::shared().resetForTesting();
}
