#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class TableView;
}

// The basketball statistics of one match.
// (Until the statistics screens are built: an empty view that keeps what the match page gives it.)
class BifenView : public ui::View {
public:
    // (data loaded, the table that shows it)
    using StateBlock = std::function<void(bool loaded, const std::shared_ptr<ui::TableView>& table)>;
    static std::shared_ptr<BifenView> create(const gfx::Rect& frame = {}) { return make<BifenView>(frame); }
    std::string className() const override { return "BifenView"; }

    void setMatchIDCurrent(const std::string& matchId) { matchId_ = matchId; }
    const std::string& matchId() const { return matchId_; }
    void rotateEvent() { ++rotations_; }
    int rotations() const { return rotations_; }
    void setBifenState(StateBlock block) { stateBlock = std::move(block); }
    StateBlock stateBlock;

protected:
    friend class ui::View;
    BifenView() = default;

private:
    std::string matchId_;
    int rotations_ = 0;
};
