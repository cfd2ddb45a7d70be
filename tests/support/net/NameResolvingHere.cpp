#include "tests/support/net/NameResolvingHere.h"

#include <cstdlib>

namespace qvtest {

NameResolvingHere::NameResolvingHere(std::string name, int port) : name_(std::move(name)), port_(port) {
    std::string entries = name_ + ":" + std::to_string(port_) + ":127.0.0.1";
    if (const char* old = std::getenv("QUORVEX_RESOLVE")) {
        earlier_ = old;
        if (!earlier_->empty()) entries = *earlier_ + "," + entries;
    }
    setenv("QUORVEX_RESOLVE", entries.c_str(), 1);
}

NameResolvingHere::~NameResolvingHere() {
    if (earlier_) {
        setenv("QUORVEX_RESOLVE", earlier_->c_str(), 1);
    } else {
        unsetenv("QUORVEX_RESOLVE");
    }
}

std::string NameResolvingHere::url(const std::string& pathAndQuery) const {
    return "http://" + name_ + ":" + std::to_string(port_) + pathAndQuery;
}

}  // namespace qvtest
