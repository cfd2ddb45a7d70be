#pragma once

#include <string>

// The device's advertising identifier and Wi-Fi address, for push registration and ads.

// The advertising identifier as canonical upper-case UUID text (stable across launches).
std::string stringWithIDFA();
// The IPv4 address of the Wi-Fi interface "en0" in dotted form, or "error".
std::string getIPAddress();
