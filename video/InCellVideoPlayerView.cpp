/*
 * Plays one video address at a time in a movie player that is made on the first setVideoURL and
 * reused for later ones. playing_ follows the calls made here and the player's finish
 * notification, which leads to playDidEnd only when the video ran to its end.
 */
#include "video/InCellVideoPlayerView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/services/MediaPlayer.h"

InCellVideoPlayerView::~InCellVideoPlayerView() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void InCellVideoPlayerView::setVideoURL(const std::string& url) {
    videoURL_ = url;
    playing_ = true;
    if (!player_) {
        player_ = svc::MoviePlayerController::create();
        player_->setScalingMode(svc::MovieScalingMode::AspectFit);
        const auto shown = player_->view();
        shown->setFrame(bounds());
        addSubview(shown);
        // The notification centre holds this closure, so a weak capture keeps it from prolonging
        // the view's life.
        const std::weak_ptr<InCellVideoPlayerView> weak = sharedAs<InCellVideoPlayerView>();
        // Filtered by this player, so other players' notifications are not delivered here.
        fnd::NotificationCenter::defaultCenter().addObserver(
            this, svc::kMoviePlayerPlaybackDidFinishNotification,
            [weak](const fnd::Notification& notification) {
                const auto self = weak.lock();
                if (!self) return;
                const int reason = notification.userInfo.value(svc::kMoviePlayerFinishReasonKey, 0);
                if (reason == static_cast<int>(svc::MovieFinishReason::PlaybackEnded)) {
                    self->playDidEnd();
                } else {
                    self->playing_ = false;
                }
            },
            player_.get());
    }
    applyControlStyle();
    player_->setShouldAutoplay(true);
    player_->setContentURL(url);
}

void InCellVideoPlayerView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (player_) player_->view()->setFrame(bounds());
}

void InCellVideoPlayerView::pausePlay() {
    // Repeated calls stop here, so pauseCount_ counts only real changes from playing to paused.
    if (!playing_) return;
    playing_ = false;
    ++pauseCount_;
    if (player_) player_->pause();
}

void InCellVideoPlayerView::destroyPlayer() {
    playing_ = false;
    destroyed_ = true;
    if (player_) player_->stop();
    // Stays last, since the superview may hold the final reference to this view.
    removeFromSuperview();
}

void InCellVideoPlayerView::setBottomBarHidden(bool hidden) {
    bottomBarHidden_ = hidden;
    applyControlStyle();
}

void InCellVideoPlayerView::applyControlStyle() {
    if (!player_) return;
    player_->setControlStyle(bottomBarHidden_ ? svc::MovieControlStyle::None : svc::MovieControlStyle::Embedded);
    player_->view()->setNeedsLayout();
}

void InCellVideoPlayerView::playDidEnd() {
    // Cleared before the callback, so a completion that sets a new address leaves playing_ true.
    playing_ = false;
    if (completion) completion();
}
