#pragma once

#include "platform/foundation/net/Cookie.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fnd {

// The cookies of the store in memory, bounded: at most `perDomain` cookies for one domain and
// `total` in all. A cookie stored past a bound puts out the oldest (by creation date) of its
// domain; past the total, the oldest of the domain family (the registrable name the domains lie
// in, see PublicSuffix.h) that holds the most goes, so that many hosts of one stranger cannot push
// out another site's cookies. Cookies are indexed by domain, so that storing one and finding those
// for a request look only at the cookies of the domains concerned. Not thread-safe.
class CookieJar {
public:
    struct Limits {
        std::size_t perDomain = 50;
        std::size_t total = 3000;
    };

    CookieJar() = default;
    explicit CookieJar(Limits limits) : limits_(limits) {}

    // Stores a cookie, replacing one of the same name, domain and path (which keeps its place
    // and creation date); a cookie without a creation date is created `now`. An expired cookie
    // removes that one instead. True when the jar changed.
    bool store(const Cookie& cookie, double now);
    // Removes the cookie of the same name, domain and path; true when there was one.
    bool remove(const Cookie& cookie);
    void clear();
    void removeExpired(double now);

    // Every cookie, in the order they were stored.
    std::vector<Cookie> all() const;
    // The unexpired cookies that go with a request for `url`: longer paths first, then older ones.
    std::vector<Cookie> matching(const Url& url, double now) const;
    // The first stored unexpired cookie named `name` whose domain is `domain` as written (".a.b"
    // or "a.b"), looking only at that domain's cookies.
    std::optional<Cookie> find(const std::string& name, const std::string& domain, double now) const;
    std::size_t size() const { return cookies_.size(); }

private:
    using Order = std::uint64_t;  // the place in store order

    std::vector<Order>::iterator findInDomain(std::vector<Order>& domain, const Cookie& cookie);
    void erase(Order order);
    void enforceLimits(const std::string& key);
    void addToFamily(const std::string& key, double created, Order order);
    void removeFromFamily(const std::string& key, double created, Order order);

    Limits limits_;
    Order nextOrder_ = 0;
    std::map<Order, Cookie> cookies_;
    // The cookies of each domain (lowercased, without the leading dot), in store order.
    std::unordered_map<std::string, std::vector<Order>> domains_;
    // The cookies of each domain family, oldest first: (creation date, order).
    std::unordered_map<std::string, std::set<std::pair<double, Order>>> families_;
    // The families by how many cookies they hold: (count, family).
    std::set<std::pair<std::size_t, std::string>> familySizes_;
};

}  // namespace fnd
