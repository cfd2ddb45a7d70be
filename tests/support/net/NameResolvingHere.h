#pragma once

#include <string>
#include <vector>

namespace qvtest {

// While it lives, a host name that is no loopback name resolves to 127.0.0.1 for this
// process's transfers (through QUORVEX_RESOLVE), so that a test can lead outside content to
// this machine by name on any machine, whatever its hosts file says. The entry names one port:
// the port of a test server. Entries of names made earlier stay until those go.
class NameResolvingHere {
public:
    NameResolvingHere(std::string name, int port);
    ~NameResolvingHere();
    NameResolvingHere(const NameResolvingHere&) = delete;
    NameResolvingHere& operator=(const NameResolvingHere&) = delete;

    const std::string& name() const { return name_; }
    // "http://<name>:<port><pathAndQuery>".
    std::string url(const std::string& pathAndQuery) const;

private:
    std::string name_;
    int port_;
    std::vector<std::string> earlier_;
};

}  // namespace qvtest
