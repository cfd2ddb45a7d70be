/*
 * Answers the device's own address with the IPv4 address of interface en0.
 */
#include "core/Common.h"

#include "core/InterfaceAddress.h"

std::string Common::getIPAddress() { return ipv4AddressOfInterface("en0"); }
