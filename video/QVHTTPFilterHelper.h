#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/JsonFwd.h"

struct QVPlayConfigModel;
namespace fnd {
class WorkQueue;
struct UrlRequest;
struct InterceptedResponse;
}  // namespace fnd

// The play-address filter. While started, a request whose address matches a play rule of the
// remote configuration is held back; the filter fetches the same address itself, replaces the
// rule's text in the answer, and answers every request it held in that cycle with the changed
// text. A quarter of a second after the first answer every rule is gone again.
class QVHTTPFilterHelper {
public:
    // How long a held request waits for the fetched answer before it goes on unchanged.
    static constexpr double kHoldLimitSeconds = 20;
    double holdLimitSeconds() const { return holdLimitSeconds_; }
    void setHoldLimitSeconds(double seconds) { holdLimitSeconds_ = seconds; }

    static QVHTTPFilterHelper& sharedInstance();

    // Set once per launch by the configuration applier when play rules arrived; the match
    // page starts the filter only while it is set.
    bool canStart() const { return canStart_; }
    void setCanStart(bool canStart) { canStart_ = canStart; }
    // The current rule type ("quorvex" for live links, "dianbo" for others).
    std::string type() const;
    void setType(const std::string& type);

    // Registers one more interception rule (from a background queue); returns at once.
    void startHTTPFilter();
    // Forgets the last answer and removes every interception rule.
    void stopHTTPFilter();

    bool isFirst() const { return isFirst_; }
    bool isSelfRequest() const { return isSelfRequest_; }
    // How many requests wait for the fetched answer now.
    int heldRequests() const { return held_; }
    // The rewritten answer text and header fields of the last own fetch.
    std::optional<std::string> jsonStr() const;
    fnd::Json HTTPHeaders() const;

    // The first rule that applies to an address under a type, none when none does.
    static std::shared_ptr<QVPlayConfigModel> ruleFor(const std::vector<std::shared_ptr<QVPlayConfigModel>>& rules,
                                                      const std::string& type, const std::string& address);

    void resetForTesting();

private:
    struct Cycle;
    using Rules = std::vector<std::shared_ptr<QVPlayConfigModel>>;

    QVHTTPFilterHelper();
    void initial();
    bool test(const Rules& rules, const fnd::UrlRequest& request);
    std::optional<fnd::InterceptedResponse> answer();
    void ownFetch(const std::shared_ptr<Cycle>& cycle, const std::shared_ptr<QVPlayConfigModel>& rule,
                  const std::string& address);
    void finishCycle(const std::shared_ptr<Cycle>& cycle, const QVPlayConfigModel& rule, bool failed,
                     const std::string& body, const fnd::Json& headers);

    std::atomic<bool> canStart_{false};
    std::atomic<bool> isFirst_{true};
    std::atomic<bool> isSelfRequest_{false};
    std::atomic<int> held_{0};
    std::atomic<double> holdLimitSeconds_{kHoldLimitSeconds};
    mutable std::mutex mutex_;
    std::string type_;
    std::shared_ptr<Cycle> cycle_;
    std::optional<std::string> jsonStr_;
    std::shared_ptr<const fnd::Json> headers_;
    std::unique_ptr<fnd::WorkQueue> fetchQueue_;
};
