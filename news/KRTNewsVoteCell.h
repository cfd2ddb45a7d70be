#pragma once

#include "news/KRTNewsVoteModels.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVLabel;
namespace ui {
class Button;
class Label;
}  // namespace ui

// One poll: title, kind and participants, the options (choosable, or their results once voted),
// the deadline and the vote button. Its height follows its content.
class KRTNewsVoteCell : public ui::View {
public:
    using VoteAction = std::function<void(const std::shared_ptr<ui::Button>& sender, long optionId)>;
    using ForumVote = std::function<void(const std::shared_ptr<ui::Button>& sender, const std::vector<std::string>&)>;

    static constexpr double kOptionStep = 38;

    static std::shared_ptr<KRTNewsVoteCell> create(const gfx::Rect& frame, const KRTNewsVoteModel& model);
    std::string className() const override { return "KRTNewsVoteCell"; }

    // An option tapped: single choice moves the choice; multiple choice adds it (up to
    // maxchoices) or, for the option chosen last, toggles it.
    void btnAction(const std::shared_ptr<ui::Button>& option);
    // The vote button: the host's callbacks with the choice, or a hint without one.
    void btnVoteAction();
    // The tags of the selected options, in order, as decimal texts.
    std::vector<std::string> selectedOptions() const;
    // YES when the poll shows its results (voted here, on the server, or forced).
    bool isResultsMode() const;

    KRTNewsVoteModel newsVoteModel;
    std::shared_ptr<QVLabel> lblTitle;
    std::shared_ptr<ui::Label> lblParticipants;
    std::shared_ptr<ui::Label> lblDeadlines;
    std::weak_ptr<ui::Button> btnSeclected;
    std::shared_ptr<ui::Button> btnVote;
    std::vector<std::shared_ptr<ui::Button>> optionButtons;
    VoteAction voteAction;
    ForumVote forumVote;

protected:
    friend class ui::View;
    KRTNewsVoteCell() = default;

private:
    void initSubViews();
    std::shared_ptr<ui::Button> makeOption(const KRTVoteList& option, double y, double width, bool results);
};
