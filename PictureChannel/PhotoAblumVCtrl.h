#pragma once

#include "PictureChannel/ImageItem.h"
#include "platform/foundation/files/Bytes.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class Button;
class ScrollView;
}  // namespace ui

// "我的图片": a grid of the pictures saved in "imgAlbum". A thumbnail opens the full-screen photo
// pager with a share button; the edit mode ticks thumbnails and deletes them with "清 除".
class PhotoAblumVCtrl : public BaseViewController {
public:
    static constexpr double kCleanButtonHeight = 40;

    std::string className() const override { return "PhotoAblumVCtrl"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupView() override;
    // Reads the folder off the main thread, then shows the new list and its grid.
    void setupData() override;
    void creatALlImageVInScrollV();
    void photoSelect();
    void btnEvent(ui::Button& button);
    void deleateEvent();
    void shareEventWithData(const fnd::Bytes& data);
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    bool isEditing() const { return editing_; }

    // The grid's cell side, gap and step for a width.
    struct GridMetrics {
        double gap;
        double size;
        double step;
    };
    static GridMetrics gridMetricsForWidth(double width);

    std::vector<std::shared_ptr<ImageItem>> _arrImages;
    std::shared_ptr<ui::ScrollView> _scrollV;
    std::shared_ptr<ui::Button> _cleanBtn;

protected:
    PhotoAblumVCtrl() = default;
    friend class ui::ViewController;

private:
    void openPager(long index);
    std::vector<std::shared_ptr<ui::Button>> gridButtons() const;

    bool editing_ = false;
    // The folder reading whose list is shown when it ends; older ones are dropped.
    std::uint64_t readGeneration_ = 0;
};
