#pragma once

#include "platform/foundation/net/HttpHeaders.h"
#include "platform/foundation/net/UrlRequest.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

// An answer made for a request without sending it.
struct InterceptedResponse {
    int statusCode = 200;
    HttpHeaders headers;
    std::string body;
};

// The process-wide registry of request interception rules. Every transfer (URL loading,
// the request layers built on it, the web view) asks it before sending. A rule has a test
// and an answer maker; rules registered later are asked first. The test and the answer
// maker run on loading threads, possibly several at once, and the answer maker may block
// (hold the request). An answer maker that returns none lets the request go on.
class UrlInterception {
public:
    using RuleId = std::uint64_t;
    using Test = std::function<bool(const UrlRequest&)>;
    using Answer = std::function<std::optional<InterceptedResponse>(const UrlRequest&)>;

    static UrlInterception& shared();

    RuleId addRule(Test test, Answer answer);
    void removeRule(RuleId id);
    void removeAll();
    bool hasRules() const;
    std::size_t ruleCount() const;

    // Asks the rules in turn; the first answer wins. None when the request goes on.
    std::optional<InterceptedResponse> answer(const UrlRequest& request) const;

private:
    struct Rule {
        RuleId id;
        Test test;
        Answer answer;
    };

    UrlInterception() = default;

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    RuleId nextId_ = 1;
};

}  // namespace fnd
