#pragma once

namespace fnd {

// Puts the networking singletons back to their first state for the next test: the cookie
// store forgets its cookies (and reads the new app folder), interception rules are removed,
// and reachability reads the machine again with no watcher started.
void resetNetworkingForTesting();

}  // namespace fnd
