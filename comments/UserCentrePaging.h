#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/net/Promise.h"
#include "platform/ui/table/TableView.h"
#include "ui/AppRefreshControl.h"

#include <memory>
#include <optional>
#include <string>

// What the user centre's paged lists (a user's comment pages, fans and follows) share: the
// pull-down asks for page 1, the pull-up for the page after the last one asked for; a request
// that fails for a later page steps the number back, so the next pull-up asks for it again and
// no page is skipped. `Page` has page(), setPage(), loadData(), loadFinish() and a table.
namespace usercentre {

// A user id or platform as the requests take it: none for the signed-in user's own lists.
inline std::optional<std::string> knownOrNone(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

template <class Page>
void installPaging(Page& self) {
    const std::weak_ptr<Page> weak = self.template sharedAs<Page>();
    headerRefreshingWithBlock(*self.tableView(), [weak] {
        if (const auto page = weak.lock()) {
            page->setPage(1);
            page->loadData();
        }
    });
    footerRefreshingWithBlock(*self.tableView(), [weak] {
        if (const auto page = weak.lock()) {
            page->setPage(page->page() + 1);
            page->loadData();
        }
    });
}

// Hands the parsed reply to `handle` (then loadFinish) while the page exists.
template <class Page, class Handle>
void loadPage(Page& self, const fnd::Promise<fnd::Json>& request, Handle handle) {
    const std::weak_ptr<Page> weak = self.template sharedAs<Page>();
    request.then(
        [weak, handle](const fnd::Json& reply) {
            const auto page = weak.lock();
            if (!page) return;
            handle(*page, reply);
            page->loadFinish();
        },
        [weak](const fnd::Error&) {
            const auto page = weak.lock();
            if (!page) return;
            if (page->page() > 1) page->setPage(page->page() - 1);
            page->loadFinish();
        });
}

// The array under `key` of a reply; empty when missing or not an array.
inline fnd::Json listOf(const fnd::Json& reply, const char* key = "list") {
    if (!reply.is_object()) return fnd::Json::array();
    const auto found = reply.find(key);
    return found != reply.end() && found->is_array() ? *found : fnd::Json::array();
}

}  // namespace usercentre
