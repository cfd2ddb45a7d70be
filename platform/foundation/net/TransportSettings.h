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

// Names given an address without the system's resolver, as curl's resolve entries
// ("HOST:PORT:ADDRESS"): those a test set (fnd::resolveNamesForTesting) and those of
// QUORVEX_RESOLVE (separated as above). Unlike a connect-to entry, an entry places nothing: the
// transfer dials that address as if the system's resolver had answered it, and judges it as it
// judges any address a name resolved to (so a test can name a host that resolves to this machine
// on any machine).
std::vector<std::string> resolveEntries();
std::vector<std::string> resolveEntriesSetForTesting();
void setResolveEntries(std::vector<std::string> entries);

}  // namespace fnd::transport
