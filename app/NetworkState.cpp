/*
 * Holds two main-thread flags in file-local variables, so other code reaches them only through the
 * functions below.
 */
#include "app/NetworkState.h"

namespace {

bool heldOnWiFi = false;
bool heldNetworkLost = false;

}  // namespace

bool onWiFi() { return heldOnWiFi; }

void setOnWiFi(bool value) { heldOnWiFi = value; }

bool networkLost() { return heldNetworkLost; }

void setNetworkLost(bool value) { heldNetworkLost = value; }

void resetNetworkStateForTesting() {
    heldOnWiFi = false;
    heldNetworkLost = false;
}
