#pragma once

// Forgets the state that core's singletons keep, as a new process would.
void resetCoreForTesting();
