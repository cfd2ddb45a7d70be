/*
 * Makes callback-driven URL loads usable as plain calls in a test. A load starts a session task,
 * then turns the main loop until the completion has filled a result that both sides share. The
 * idle check runs the loop's ready work and asks whether tasks or background work remain, twice
 * over, because the work it runs may start more.
 */
#include "tests/support/net/LoadHelpers.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTask.h"
#include "tests/support/TestEnvironment.h"

#include <memory>
#include <stdexcept>

namespace qvtest {

namespace {

bool loadsAndBackgroundWorkEnded() {
    return fnd::UrlTask::runningCount() == 0 && fnd::WorkQueue::global().isIdle();
}

}  // namespace

fnd::UrlRequest requestFor(const std::string& url, double timeout) {
    auto parsed = fnd::Url::parse(url);
    if (!parsed) throw std::invalid_argument("not a URL: " + url);
    return fnd::UrlRequest(*parsed, fnd::UrlCachePolicy::UseProtocolCachePolicy, timeout);
}

LoadResult load(const fnd::UrlRequest& request, double realTimeout) {
    // The completion holds its own share of the result, since a load that outlasts `realTimeout`
    // may still report after this function has returned.
    auto result = std::make_shared<LoadResult>();
    auto task = fnd::UrlSession::dataTask(request, [result](const fnd::UrlResponse& response, const std::string& data,
                                                            const std::optional<fnd::Error>& error) {
        result->finished = true;
        result->response = response;
        result->data = data;
        result->error = error;
        ++result->completions;
    });
    task->resume();
    runUntil([&] { return result->finished; }, realTimeout);
    return *result;
}

LoadResult load(const std::string& url, double realTimeout) { return load(requestFor(url), realTimeout); }

bool loadsHaveEnded() {
    fnd::RunLoop::main().runUntilIdle();
    if (!loadsAndBackgroundWorkEnded()) return false;
    // The last background task or report may have posted work that starts another load.
    fnd::RunLoop::main().runUntilIdle();
    return loadsAndBackgroundWorkEnded();
}

}  // namespace qvtest
