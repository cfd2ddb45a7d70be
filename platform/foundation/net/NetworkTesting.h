#pragma once

#include <string>
#include <vector>

namespace fnd {

// Puts the networking singletons back to their first state for the next test: the cookie
// store forgets its cookies (and reads the new app folder), interception rules are removed,
// and reachability reads the machine again with no watcher started.
void resetNetworkingForTesting();
// Makes each "HOST:PORT:ADDRESS" entry's name resolve to that address for the transfers started
// from now on, as a name of the system's resolver would (the address is judged as any dialled
// one), until the next reset. A test that needs a name resolving to this machine sets it so.
void resolveNamesForTesting(std::vector<std::string> entries);
// Ends whatever transfer a test left running, without reports, so that nothing it holds
// outlives the test.
void endTransfersForTesting();
// True when no asynchronous transfer is running or has its final report still to run on the
// main loop.
bool transfersEndedForTesting();
// The addresses of those transfers, for a test's failure message.
std::vector<std::string> unfinishedTransfersForTesting();

}  // namespace fnd
