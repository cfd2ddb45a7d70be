#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
}

// Resolves the downloadable address of one signal link. So far it keeps what it is given and
// records when it is started and freed; the hidden web view and its timer come with downloads.
class ChannelDownItem {
public:
    // The display name; `setItemTitle` stores it cleaned of the strong and span markup.
    std::string itemTitle;
    std::string itemLinkURL;
    std::string itemDownURL;
    std::string itemVideoType;
    // Called once the address and its type are known (true) or cannot be (false).
    std::function<void(bool success)> itemVideoGeted;

    void setItemTitle(const std::string& title);
    void setItemLinkURL(const std::string& url) { itemLinkURL = url; }
    void setItemVideoGeted(std::function<void(bool success)> block) { itemVideoGeted = std::move(block); }

    // Starts resolving with a hidden web view on `view`.
    void getItemDownURLBackGroundOnView(const std::shared_ptr<ui::View>& view) {
        resolvingView_ = view;
        resolving_ = true;
    }
    // Stops resolving: the web view and the timer go.
    void freeWebviewAndTimer() {
        resolving_ = false;
        ++freeCount_;
    }
    bool isResolving() const { return resolving_; }
    int freeCount() const { return freeCount_; }

private:
    std::weak_ptr<ui::View> resolvingView_;
    bool resolving_ = false;
    int freeCount_ = 0;
};
