/*
 * Looks up an interface's IPv4 address by walking the system's address list.
 */
#include "core/InterfaceAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

std::string ipv4AddressOfInterface(std::string_view interfaceName) {
    std::string address = "error";
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return address;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An interface has one entry per address, and ifa_addr may be null, so it is checked
        // before its family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
        if (interfaceName != entry->ifa_name) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) address = text;
    }
    freeifaddrs(interfaces);
    return address;
}
