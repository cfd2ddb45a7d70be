/*
 * Gives the list tests a fixture that plays the server and works the pull gestures. A test calls
 * serve for a path, queues answers, opens or pulls a list, and then waits for the requests to
 * arrive; the answers are used up in the order they were queued.
 */
#pragma once

// The user centre's paged lists against a loopback user centre: replies queued per path (an
// empty object once the queue is empty), the requests seen, and the footer's end state.

#include "platform/foundation/Json.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/RefreshHeader.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/table/TableView.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace usercentretest {

using qvtest::Reply;

class ListsTest : public accounttest::ShellTest {
protected:
    void serve(const std::string& path) {
        plain.route("GET", path, [this, path](const qvtest::ReceivedRequest&) {
            // The route handler and the test body share the queues, so both sides take the mutex.
            // The queue belongs to the path alone: page 1 and page 2 draw from the same one, so
            // answers must be queued in the order the pages will be asked for.
            std::lock_guard lock(mutex);
            auto& queue = replies[path];
            if (queue.empty()) return Reply::json("{}");
            auto reply = queue.front();
            queue.pop_front();
            return reply;
        });
    }
    void answerNext(const std::string& path, const fnd::Json& reply) {
        std::lock_guard lock(mutex);
        replies[path].push_back(Reply::json(reply.dump()));
    }
    void answerNextFailure(const std::string& path) {
        std::lock_guard lock(mutex);
        replies[path].push_back(Reply::text("oops", 500));
    }
    std::vector<qvtest::ReceivedRequest> requestsTo(const std::string& path) const { return plain.requestsTo(path); }
    // The count is the total for the path since the test began, not the number of new requests. A
    // request that has arrived is not yet an answer on screen, hence the wait for the loads to end
    // and the settling afterwards.
    void waitForRequests(const std::string& path, std::size_t count) {
        ASSERT_TRUE(qvtest::runUntil([&] { return requestsTo(path).size() >= count; }));
        qvtest::waitForLoadsToEnd();
        settle();
    }
    static bool noMoreData(ui::TableView& table) {
        return ui::refreshFooter(table)->state() == ui::RefreshState::NoMoreData;
    }
    static void pullDown(ui::TableView& table) { ui::refreshHeader(table)->beginRefreshing(); }
    static void pullUp(ui::TableView& table) { ui::refreshFooter(table)->beginRefreshing(); }

    std::mutex mutex;
    std::map<std::string, std::deque<Reply>> replies;
};

}  // namespace usercentretest
