#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class TableView;
}

// The football line-ups of one match.
// (Until the statistics screens are built: an empty view that keeps what the match page gives it.)
class FootballLiveUpView : public ui::View {
public:
    // (data loaded, the table that shows it)
    using StateBlock = std::function<void(bool loaded, const std::shared_ptr<ui::TableView>& table)>;
    static std::shared_ptr<FootballLiveUpView> create(const gfx::Rect& frame = {}) { return make<FootballLiveUpView>(frame); }
    std::string className() const override { return "FootballLiveUpView"; }

    void setMatchId(const std::string& matchId) { matchId_ = matchId; }
    const std::string& matchId() const { return matchId_; }
    void rotateAction() { ++rotations_; }
    int rotations() const { return rotations_; }
    void setLiveupState(StateBlock block) { stateBlock = std::move(block); }
    StateBlock stateBlock;

protected:
    friend class ui::View;
    FootballLiveUpView() = default;

private:
    std::string matchId_;
    int rotations_ = 0;
};
