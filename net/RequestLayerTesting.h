#pragma once

// Forgets what the block request layer and the account keep (shared instances, user-agent
// caches), as a new process would.
void resetRequestLayerForTesting();
