/*
 * Keeps an ordered list of rules behind one mutex and lets them answer a request in place of the
 * network. Registration appends a rule, and answer() walks a copy of the list from the back.
 */
#include "platform/foundation/net/UrlInterception.h"

#include <algorithm>

namespace fnd {

UrlInterception& UrlInterception::shared() {
    static UrlInterception registry;
    return registry;
}

UrlInterception::RuleId UrlInterception::addRule(Test test, Answer answer) {
    std::lock_guard lock(mutex_);
    const RuleId id = nextId_++;
    rules_.push_back({id, std::move(test), std::move(answer)});
    return id;
}

void UrlInterception::removeRule(RuleId id) {
    std::lock_guard lock(mutex_);
    rules_.erase(std::remove_if(rules_.begin(), rules_.end(), [&](const Rule& r) { return r.id == id; }), rules_.end());
}

void UrlInterception::removeAll() {
    std::lock_guard lock(mutex_);
    rules_.clear();
}

bool UrlInterception::hasRules() const {
    std::lock_guard lock(mutex_);
    return !rules_.empty();
}

std::size_t UrlInterception::ruleCount() const {
    std::lock_guard lock(mutex_);
    return rules_.size();
}

std::optional<InterceptedResponse> UrlInterception::answer(const UrlRequest& request) const {
    // Because of the copy, a rule removed during this call may still be asked by it.
    std::vector<Rule> rules;
    {
        std::lock_guard lock(mutex_);
        rules = rules_;
    }
    // Rules run without the lock held: an answer maker may block or add rules.
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
        // Calling an empty std::function throws, so a rule without a test never matches.
        if (!it->test || !it->test(request)) continue;
        if (!it->answer) continue;
        // With rules 1, 2 and 3, a none from 3 passes the request to 2.
        if (auto response = it->answer(request)) return response;
    }
    return std::nullopt;
}

}  // namespace fnd
