/*
 * Looks up the device's IPv4 address on one fixed network interface.
 */
#include "core/QVNetworkUtilities.h"

#include "core/InterfaceAddress.h"

std::string QVNetworkUtilities::getIPAddress() { return ipv4AddressOfInterface("en0"); }
