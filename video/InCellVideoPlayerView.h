#pragma once

#include "platform/ui/core/View.h"

#include "platform/ui/table/IndexPath.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class TableView;
}

// The small video player that plays a video banner inside a row or on the inside page. So far
// it keeps its address and whether it plays; decoding and its control bar come with the players.
class InCellVideoPlayerView : public ui::View {
public:
    static std::shared_ptr<InCellVideoPlayerView> create(const gfx::Rect& frame = {}) {
        return make<InCellVideoPlayerView>(frame);
    }
    std::string className() const override { return "InCellVideoPlayerView"; }

    // Setting the address starts playing it.
    void setVideoURL(const std::string& url) {
        videoURL_ = url;
        playing_ = true;
    }
    const std::string& videoURL() const { return videoURL_; }
    bool isPlaying() const { return playing_; }
    // Toggles a playing video to paused.
    void pausePlay() {
        if (!playing_) return;
        playing_ = false;
        ++pauseCount_;
    }
    int pauseCount() const { return pauseCount_; }
    // Stops playing for good and leaves its superview.
    void destroyPlayer() {
        playing_ = false;
        destroyed_ = true;
        removeFromSuperview();
    }
    bool isDestroyed() const { return destroyed_; }

    // The row the player plays in.
    void bindToTableView(std::weak_ptr<ui::TableView> table, const ui::IndexPath& indexPath) {
        table_ = std::move(table);
        indexPath_ = indexPath;
    }
    std::shared_ptr<ui::TableView> tableView() const { return table_.lock(); }
    const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setBottomBarHidden(bool hidden) { bottomBarHidden_ = hidden; }
    bool isBottomBarHidden() const { return bottomBarHidden_; }
    // Run when the video has played to its end.
    std::function<void()> completion;
    // The video reached its end.
    void playDidEnd() {
        playing_ = false;
        if (completion) completion();
    }

protected:
    InCellVideoPlayerView() = default;
    friend class ui::View;

private:
    std::string videoURL_;
    bool playing_ = false;
    int pauseCount_ = 0;
    bool destroyed_ = false;
    bool bottomBarHidden_ = false;
    std::weak_ptr<ui::TableView> table_;
    std::optional<ui::IndexPath> indexPath_;
};
