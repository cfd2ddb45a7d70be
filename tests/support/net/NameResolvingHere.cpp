/*
 * The constructor saves the process's resolve entries and installs them with one more for this
 * name and port; the destructor puts the saved list back, so overlapping objects must go in
 * reverse order of their making.
 */
#include "tests/support/net/NameResolvingHere.h"

#include "platform/foundation/net/TransportSettings.h"

namespace qvtest {

NameResolvingHere::NameResolvingHere(std::string name, int port)
    : name_(std::move(name)), port_(port), earlier_(fnd::transport::resolveEntriesSetForTesting()) {
    auto entries = earlier_;
    entries.push_back(name_ + ":" + std::to_string(port_) + ":127.0.0.1");
    fnd::transport::setResolveEntries(std::move(entries));
}

NameResolvingHere::~NameResolvingHere() { fnd::transport::setResolveEntries(earlier_); }

std::string NameResolvingHere::url(const std::string& pathAndQuery) const {
    return "http://" + name_ + ":" + std::to_string(port_) + pathAndQuery;
}

}  // namespace qvtest
