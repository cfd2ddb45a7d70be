#pragma once

#include "news/KRTNewsVoteModels.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
}

// The polls under a news article. The vote action receives the pressed button and the vote
// path (poll id "/" option id).
// (Until the news screens are built: keeps the polls and the action the page gives it.)
class KRTNewsVoteView : public ui::View {
public:
    using VoteAction = std::function<void(const std::shared_ptr<ui::Button>& sender, const std::string& path)>;
    static std::shared_ptr<KRTNewsVoteView> create(const gfx::Rect& frame = {}) { return make<KRTNewsVoteView>(frame); }
    std::string className() const override { return "KRTNewsVoteView"; }

    void setNewsVoteModels(const KRTNewsVoteModels& models) {
        newsVoteModels = models;
        setNeedsLayout();
    }
    void setVoteAction(VoteAction action) { voteAction = std::move(action); }

    KRTNewsVoteModels newsVoteModels;
    VoteAction voteAction;

protected:
    friend class ui::View;
    KRTNewsVoteView() = default;
};
