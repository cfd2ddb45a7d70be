/*
 * Holds each cookie once, under a number given in store order, and keeps three indexes of those
 * numbers: by domain, by family, and families by size. Storing and erasing change the map and the
 * indexes together; the lookups rely on that, since they take a number from an index and expect
 * its cookie to be there. Requests are answered by walking up the host's name through the domain
 * index, then filtering and sorting what was found.
 */
#include "platform/foundation/net/CookieJar.h"

#include "platform/foundation/net/HttpText.h"
#include "platform/foundation/net/PublicSuffix.h"

#include <algorithm>
#include <cmath>

namespace fnd {

namespace {

// The index key of a cookie's domain: a domain cookie (".quorvex.test") and a host-only cookie
// of the same name ("quorvex.test") share it.
std::string domainKey(const std::string& domain) {
    std::string key = http::lowercased(domain);
    if (!key.empty() && key.front() == '.') key.erase(0, 1);
    return key;
}

}  // namespace

std::vector<CookieJar::Order>::iterator CookieJar::findInDomain(std::vector<Order>& domain, const Cookie& cookie) {
    return std::find_if(domain.begin(), domain.end(),
                        [&](Order order) { return cookies_.at(order).sameIdentity(cookie); });
}

bool CookieJar::store(const Cookie& cookie, double now) {
    const std::string key = domainKey(cookie.domain);
    const auto domain = domains_.find(key);
    if (domain != domains_.end()) {
        const auto existing = findInDomain(domain->second, cookie);
        if (existing != domain->second.end()) {
            const Order order = *existing;
            if (cookie.isExpired(now)) {
                erase(order);
                return true;
            }
            Cookie& kept = cookies_.at(order);
            // The family index is keyed by (creation date, number). Taking over the new cookie's
            // date would leave the old entry there under a key that removeFromFamily could no
            // longer find.
            const double created = kept.creationDate;
            kept = cookie;
            kept.creationDate = created;
            return true;
        }
    }
    // Nothing was there to remove, so the jar is unchanged and the caller has nothing to save.
    if (cookie.isExpired(now)) return false;
    const Order order = nextOrder_++;
    Cookie& added = cookies_.emplace(order, cookie).first->second;
    // The date must be settled before addToFamily uses it as a key, and a NaN would break the
    // ordering of that set.
    if (added.creationDate == 0 || !std::isfinite(added.creationDate)) added.creationDate = now;
    domains_[key].push_back(order);
    addToFamily(key, added.creationDate, order);
    // Runs last because it counts the new cookie too, which may itself be put out when its
    // creation date is the oldest.
    enforceLimits(key);
    return true;
}

void CookieJar::enforceLimits(const std::string& key) {
    const auto& domain = domains_.at(key);
    if (domain.size() > limits_.perDomain) {
        // Equal dates are settled by the number, so the cookie stored first goes. One removal is
        // enough here, as store adds one cookie at a time: with a bound of 50, the 51st puts out
        // one.
        const auto age = [&](Order order) { return std::make_pair(cookies_.at(order).creationDate, order); };
        erase(*std::min_element(domain.begin(), domain.end(), [&](Order a, Order b) { return age(a) < age(b); }));
    }
    while (cookies_.size() > limits_.total) erase(families_.at(familySizes_.rbegin()->second).begin()->second);
}

void CookieJar::addToFamily(const std::string& key, double created, Order order) {
    const std::string family = registrableDomain(key);
    auto& members = families_[family];
    // A family's count is part of its key in familySizes_, so the old pair goes before the members
    // change and the new one follows: growing from 3 to 4 replaces (3, family) by (4, family). For
    // a new family the pair with 0 is not there and the erase does nothing.
    familySizes_.erase({members.size(), family});
    members.emplace(created, order);
    familySizes_.emplace(members.size(), family);
}

void CookieJar::removeFromFamily(const std::string& key, double created, Order order) {
    const std::string family = registrableDomain(key);
    const auto found = families_.find(family);
    if (found == families_.end()) return;
    familySizes_.erase({found->second.size(), family});
    found->second.erase({created, order});
    // An emptied family leaves both indexes, so the largest family enforceLimits picks has a first
    // member to erase.
    if (found->second.empty()) {
        families_.erase(found);
    } else {
        familySizes_.emplace(found->second.size(), family);
    }
}

// The one way a single cookie leaves the jar. The cookie itself goes last, because its domain and
// creation date are needed to find its index entries; an unknown number is ignored.
void CookieJar::erase(Order order) {
    const auto found = cookies_.find(order);
    if (found == cookies_.end()) return;
    const std::string key = domainKey(found->second.domain);
    auto& domain = domains_.at(key);
    domain.erase(std::find(domain.begin(), domain.end(), order));
    // After this the reference `domain` may be dangling and must not be used.
    if (domain.empty()) domains_.erase(key);
    removeFromFamily(key, found->second.creationDate, order);
    cookies_.erase(found);
}

bool CookieJar::remove(const Cookie& cookie) {
    const auto domain = domains_.find(domainKey(cookie.domain));
    if (domain == domains_.end()) return false;
    const auto existing = findInDomain(domain->second, cookie);
    if (existing == domain->second.end()) return false;
    erase(*existing);
    return true;
}

void CookieJar::clear() {
    cookies_.clear();
    domains_.clear();
    families_.clear();
    familySizes_.clear();
}

void CookieJar::removeExpired(double now) {
    // The numbers are collected first because erase() removes from cookies_, which would
    // invalidate the iterator of a loop still running over it.
    std::vector<Order> expired;
    for (const auto& [order, cookie] : cookies_)
        if (cookie.isExpired(now)) expired.push_back(order);
    for (const Order order : expired) erase(order);
}

std::vector<Cookie> CookieJar::all() const {
    std::vector<Cookie> list;
    list.reserve(cookies_.size());
    for (const auto& [order, cookie] : cookies_) list.push_back(cookie);
    return list;
}

std::optional<Cookie> CookieJar::find(const std::string& name, const std::string& domain, double now) const {
    const auto found = domains_.find(domainKey(domain));
    if (found == domains_.end()) return std::nullopt;
    // The index key has no leading dot, so the list can hold both ".quorvex.test" and
    // "quorvex.test"; comparing the full domain tells them apart. Case counts in the name but not
    // in the domain.
    const std::string wanted = http::lowercased(domain);
    for (const Order order : found->second) {
        const Cookie& cookie = cookies_.at(order);
        if (cookie.name == name && http::lowercased(cookie.domain) == wanted && !cookie.isExpired(now)) return cookie;
    }
    return std::nullopt;
}

std::vector<Cookie> CookieJar::matching(const Url& url, double now) const {
    // Only the domains the host lies in can hold a matching cookie: the host itself and every
    // name after one of its dots.
    const std::string host = http::lowercased(url.host());
    std::vector<Order> candidates;
    for (std::size_t start = 0;;) {
        if (const auto domain = domains_.find(host.substr(start)); domain != domains_.end())
            candidates.insert(candidates.end(), domain->second.begin(), domain->second.end());
        const auto dot = host.find('.', start);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Candidates come grouped by domain. Sorting the numbers restores store order, which the
    // stable sort below then keeps for cookies of equal path length and creation date.
    std::sort(candidates.begin(), candidates.end());
    std::vector<Cookie> matching;
    for (const Order order : candidates)
        if (const Cookie& cookie = cookies_.at(order); !cookie.isExpired(now) && cookie.matches(url))
            matching.push_back(cookie);
    std::stable_sort(matching.begin(), matching.end(), [](const Cookie& a, const Cookie& b) {
        if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
        return a.creationDate < b.creationDate;
    });
    return matching;
}

}  // namespace fnd
