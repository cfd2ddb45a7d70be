/*
 * Gives tests a few free functions over the state that networking code shares, each forwarding to
 * the class that owns it. Resetting that state does not end running transfers, which is a separate
 * call to endTransfersForTesting().
 */
#include "platform/foundation/net/NetworkTesting.h"

#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/foundation/net/TransportSettings.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/foundation/net/UrlTask.h"

#include <utility>

namespace fnd {

void resetNetworkingForTesting() {
    CookieStore::shared().resetForTesting();
    UrlInterception::shared().removeAll();
    Reachability::resetForTesting();
    // An empty list ends the mappings made with resolveNamesForTesting().
    transport::setResolveEntries({});
}

void resolveNamesForTesting(std::vector<std::string> entries) { transport::setResolveEntries(std::move(entries)); }

void endTransfersForTesting() { UrlTask::abandonAllForTesting(); }

bool transfersEndedForTesting() { return UrlTask::unfinishedCountForTesting() == 0; }

std::vector<std::string> unfinishedTransfersForTesting() { return UrlTask::unfinishedUrlsForTesting(); }

}  // namespace fnd
