#pragma once

#include "platform/ui/core/View.h"

#include "platform/ui/table/IndexPath.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace svc {
class MoviePlayerController;
}

namespace ui {
class TableView;
}

// The small video player that plays a video banner inside a row or on the inside page: a movie
// player whose picture fills this view, with the player's embedded control bar unless the
// bottom bar is hidden.
class InCellVideoPlayerView : public ui::View {
public:
    static std::shared_ptr<InCellVideoPlayerView> create(const gfx::Rect& frame = {}) {
        return make<InCellVideoPlayerView>(frame);
    }
    std::string className() const override { return "InCellVideoPlayerView"; }

    ~InCellVideoPlayerView() override;
    void layoutSubviews() override;

    // Setting the address starts playing it.
    void setVideoURL(const std::string& url);
    const std::string& videoURL() const { return videoURL_; }
    bool isPlaying() const { return playing_; }
    // Toggles a playing video to paused.
    void pausePlay();
    int pauseCount() const { return pauseCount_; }
    // Stops playing for good and leaves its superview.
    void destroyPlayer();
    bool isDestroyed() const { return destroyed_; }
    // The movie player behind the view, once an address was set.
    const std::shared_ptr<svc::MoviePlayerController>& moviePlayer() const { return player_; }

    // The row the player plays in.
    void bindToTableView(std::weak_ptr<ui::TableView> table, const ui::IndexPath& indexPath) {
        table_ = std::move(table);
        indexPath_ = indexPath;
    }
    std::shared_ptr<ui::TableView> tableView() const { return table_.lock(); }
    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setBottomBarHidden(bool hidden);
    bool isBottomBarHidden() const { return bottomBarHidden_; }
    // Run when the video has played to its end.
    std::function<void()> completion;
    // The video reached its end.
    void playDidEnd();

protected:
    InCellVideoPlayerView() = default;
    friend class ui::View;

private:
    void applyControlStyle();

    std::shared_ptr<svc::MoviePlayerController> player_;
    std::string videoURL_;
    bool playing_ = false;
    int pauseCount_ = 0;
    bool destroyed_ = false;
    bool bottomBarHidden_ = false;
    std::weak_ptr<ui::TableView> table_;
    std::optional<ui::IndexPath> indexPath_;
};
