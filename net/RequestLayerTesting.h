#pragma once

// Forgets what the block request layer, the account and the HTTP operation queues keep (shared
// instances, user-agent caches, operations), as a new process would.
void resetRequestLayerForTesting();
