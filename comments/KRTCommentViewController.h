#pragma once

#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class CommentTool;

// The stand-alone comment page of an item. So far it takes over the item's comment engine and
// what the item page tells it, and shows its title over an empty page.
class KRTCommentViewController : public BaseViewController {
public:
    void viewDidLoad() override;

    void setCommentTool(std::shared_ptr<CommentTool> tool) { commentTool = std::move(tool); }
    void setSegmentOption(std::int64_t option) { segmentOption = option; }
    void setShowId(std::int64_t id) { showId = id; }

    std::shared_ptr<CommentTool> commentTool;
    std::string filename;
    std::string stitle;
    std::int64_t segmentOption = 0;
    std::string shareCurrentURL;
    std::string thumbnail;
    std::int64_t requestCommentCount = 0;
    std::string neiyeLabels;
    std::int64_t showId = 0;

protected:
    KRTCommentViewController() = default;
    friend class ui::ViewController;
};
