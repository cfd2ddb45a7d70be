/*
 * Builds a column of poll cells from the records and passes their votes on to the host. A layout
 * pass first decides whether a rebuild is due; the rebuild then throws away the old cells, stacks
 * new ones and fits the view's height to them.
 */
#include "news/KRTNewsVoteView.h"

#include "news/KRTNewsVoteCell.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controls/Button.h"

namespace {

constexpr double kCellGap = 8;

}  // namespace

void KRTNewsVoteView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!recordsChanged_ && builtSize_ == frame().size) return;
    initSubViews();
    recordsChanged_ = false;
    // Read after the rebuild, which may have changed the height. The size from before would differ
    // at the next pass and cause one more rebuild.
    builtSize_ = frame().size;
}

void KRTNewsVoteView::initSubViews() {
    setBackgroundColor(gfx::Color::clear());
    // Walks a copy, because each removal changes the view's own list of subviews.
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(subviews())) subview->removeFromSuperview();
    const auto parent = superview();
    const double width = parent ? parent->frame().size.width : frame().size.width;
    const bool forumMode = newsVoteModels.info == "forumVote";
    // The view owns the cells and the cells own these callbacks, so a strong pointer would keep
    // the view alive for good.
    const std::weak_ptr<KRTNewsVoteView> weak = sharedAs<KRTNewsVoteView>();
    double y = 0;
    for (const auto& poll : newsVoteModels.data) {
        auto cell = KRTNewsVoteCell::create({0, y, width, frame().size.height}, poll);
        if (forumMode) {
            cell->forumVote = [weak](const std::shared_ptr<ui::Button>& sender, const std::vector<std::string>& ids) {
                const auto self = weak.lock();
                if (self && self->forumVoteAction) self->forumVoteAction(sender, ids);
            };
        } else {
            // Poll "12" with option 3 gives the path "12/3".
            const std::string pollId = poll.voteId;
            cell->voteAction = [weak, pollId](const std::shared_ptr<ui::Button>& sender, long optionId) {
                const auto self = weak.lock();
                if (self && self->voteAction) self->voteAction(sender, fnd::stringWithFormat("%@/%ld", pollId, optionId));
            };
        }
        addSubview(cell);
        y = cell->frame().maxY() + kCellGap;
    }
    // Only a changed height is set: setting the frame asks for another layout pass.
    if (frame().size.height != y) {
        auto bounds = frame();
        bounds.size.height = y;
        setFrame(bounds);
    }
}
