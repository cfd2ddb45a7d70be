#pragma once

#include <string>
#include <string_view>

// The IPv4 address of the named interface in dotted form (the last one when it has several),
// or "error" when it has none or the addresses cannot be read.
std::string ipv4AddressOfInterface(std::string_view interfaceName);
