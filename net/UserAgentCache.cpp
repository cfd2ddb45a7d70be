#include "net/UserAgentCache.h"

#include "net/ServiceKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Semaphore.h"
#include "platform/ui/web/WebView.h"

struct UserAgentCache::State {
    std::mutex mutex;
    std::optional<std::string> agent;
    std::shared_ptr<fnd::Semaphore> answered;  // created by the first call
    bool asked = false;

    // Main thread only: asks a fresh off-screen web view once.
    void evaluate() {
        {
            const std::lock_guard lock(mutex);
            if (agent) return;
        }
        const auto text = ui::WebView::create()->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
        const std::lock_guard lock(mutex);
        agent = text;
    }
};

UserAgentCache::UserAgentCache() : state_(std::make_shared<State>()) {}
UserAgentCache::~UserAgentCache() = default;

std::string UserAgentCache::userAgent() {
    std::shared_ptr<fnd::Semaphore> answered;
    bool ask = false;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->agent) return *state_->agent;
        if (!state_->answered) state_->answered = std::make_shared<fnd::Semaphore>(0);
        answered = state_->answered;
        ask = !state_->asked;
        state_->asked = true;
    }
    if (fnd::RunLoop::isMainThread()) {
        state_->evaluate();
        answered->signal();
    } else if (ask) {
        fnd::RunLoop::main().post([weak = std::weak_ptr<State>(state_), answered] {
            if (const auto state = weak.lock()) state->evaluate();
            answered->signal();
        });
    }
    if (!fnd::RunLoop::isMainThread()) {
        // Every waiter hands the count on, so all background callers wake on one answer.
        if (answered->waitFor(ServiceKeys::number("userAgentWaitSeconds", 3.0))) answered->signal();
    }
    const std::lock_guard lock(state_->mutex);
    if (state_->agent) return *state_->agent;
    return ServiceKeys::value("userAgentBase", ui::WebView::baseUserAgent());
}

void UserAgentCache::resetForTesting() {
    // The main loop's tasks go between tests, the asking among them: a background caller still
    // waiting for the answer is woken now and takes the configured base, instead of holding its
    // worker for the whole wait in the next test. The state is cleared in place, as a worker may
    // be reading it.
    const std::lock_guard lock(state_->mutex);
    if (state_->answered) state_->answered->signal();
    state_->answered.reset();
    state_->agent.reset();
    state_->asked = false;
}

// Never destroyed: a request built on a worker thread may be waiting here while the process exits.
UserAgentCache& classUserAgentCache() {
    static UserAgentCache* const cache = new UserAgentCache;
    return *cache;
}
