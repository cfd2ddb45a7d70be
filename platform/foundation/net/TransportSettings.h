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

// Names a test resolves itself, as curl's resolve entries ("HOST:PORT:ADDRESS"): the transfer
// dials that address as if the system's resolver had answered it, and judges it as it judges
// any address a name resolved to. None unless a test set them (fnd::resolveNamesForTesting).
std::vector<std::string> resolveEntries();
void setResolveEntries(std::vector<std::string> entries);

}  // namespace fnd::transport
