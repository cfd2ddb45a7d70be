#pragma once

#include "news/KRTNewsVoteModels.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
}

// The polls of one answer, one cell under the other (8 points apart); the view is as tall as
// its cells. Every layout pass asked for from outside (new records, a new size) rebuilds it from
// the records, so new records after a vote redraw it and choices not yet sent are dropped. The
// pass that its own rebuild asks for (cells added, its height set) rebuilds nothing: it would
// rebuild the view on every frame and drop each choice the moment it was made. The vote action
// receives the pressed button and the vote path (poll id "/" option id); in forum mode (`info`
// "forumVote") the forum action receives the chosen option ids.
class KRTNewsVoteView : public ui::View {
public:
    using VoteAction = std::function<void(const std::shared_ptr<ui::Button>& sender, const std::string& path)>;
    using ForumVoteAction =
        std::function<void(const std::shared_ptr<ui::Button>& sender, const std::vector<std::string>& options)>;

    static std::shared_ptr<KRTNewsVoteView> create(const gfx::Rect& frame = {}) { return make<KRTNewsVoteView>(frame); }
    std::string className() const override { return "KRTNewsVoteView"; }

    void setNewsVoteModels(const KRTNewsVoteModels& models) {
        newsVoteModels = models;
        recordsChanged_ = true;
        setNeedsLayout();
    }
    void setVoteAction(VoteAction action) { voteAction = std::move(action); }
    void setForumVoteAction(ForumVoteAction action) { forumVoteAction = std::move(action); }
    void layoutSubviews() override;
    void initSubViews();

    KRTNewsVoteModels newsVoteModels;
    VoteAction voteAction;
    ForumVoteAction forumVoteAction;

protected:
    friend class ui::View;
    KRTNewsVoteView() = default;

private:
    bool recordsChanged_ = true;
    // The size the last rebuild left the view at; none before the first.
    std::optional<gfx::Size> builtSize_;
};
