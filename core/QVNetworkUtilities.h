#pragma once

#include <string>

// Network facts of the device.
class QVNetworkUtilities {
public:
    // The IPv4 address of the Wi-Fi interface "en0", or "error".
    static std::string getIPAddress();
};
