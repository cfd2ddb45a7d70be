#pragma once

// What the detail screens of the coin histories (a tip, a top-up order) share: their grouped
// table and how a detail reply reaches the screen.

#include "coins/RewardStatus.h"
#include "net/QVAPIHelper.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/net/Promise.h"

#include <memory>
#include <string>

namespace ui {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
class ViewController;
}  // namespace ui

// A grouped table filling `view` (added to it), separator insets of zero, no separators below
// the last row, plain cells registered under `plainCellIdentifier`; the screen answers for it.
std::shared_ptr<ui::TableView> makeCoinDetailTable(ui::View& view, const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                                                   const std::shared_ptr<ui::TableViewDelegate>& delegate,
                                                   const std::string& plainCellIdentifier);

// A failed detail request: the API client's toast of the error; without one (a reply that is no
// dictionary) "数据格式无法解析" on the screen.
void showCoinDetailFailure(ui::ViewController& screen, const fnd::Error* error);

// Hands a detail reply to the screen: a dictionary with a true "status" to `succeed`, one with a
// false "status" to the API client's toast of its "msg", anything else and errors to `failed`.
template <class Screen>
void answerCoinDetail(const std::shared_ptr<Screen>& screen, const fnd::Promise<fnd::Json>& promise) {
    const std::weak_ptr<Screen> weakSelf = screen;
    promise.then(
        [weakSelf](const fnd::Json& reply) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (!reply.is_object()) return self->failed(nullptr);
            if (rewardStatusOf(reply)) return self->succeed(reply);
            QVAPIHelper::sharedInstance().handleApiMsg(reply.value("msg", fnd::Json()));
        },
        [weakSelf](const fnd::Error& error) {
            if (const auto self = weakSelf.lock()) self->failed(&error);
        });
}
