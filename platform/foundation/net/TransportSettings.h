#pragma once

#include <string>
#include <vector>

namespace fnd::transport {

// The CA bundle that verifies servers: the system bundle plus the file named by
// QUORVEX_CA_FILE, combined once and written atomically into the app's own Library folder
// (a file there is reused only when it holds exactly those bytes). Empty when the variable
// is not set (the system bundle alone) or the file cannot be read.
std::string caBundlePath();

// The connect-to entries of QUORVEX_CONNECT_TO ("HOST:PORT:ADDR:PORT", separated by commas
// or semicolons; an empty host stands for any host).
std::vector<std::string> connectToEntries();
std::vector<std::string> parseConnectToEntries(const std::string& text);

// The resolve entries of QUORVEX_RESOLVE ("HOST:PORT:ADDR", separated as above): the host is
// taken to have that address, without asking the system's resolver. Unlike a connect-to entry,
// it places nothing: a request kept from the local network is still judged on the address it
// dials (so a test can name a host that resolves to this machine on any machine).
std::vector<std::string> resolveEntries();

}  // namespace fnd::transport
