#pragma once

#include "PictureChannel/MRImgShowView.h"
#include "platform/ui/app/Orientation.h"
#include "platform/ui/core/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Button;
class TapGestureRecognizer;
class TextView;
class ViewController;
}  // namespace ui

// A full-screen list of pictures laid over a screen's navigation view: it grows out of a source
// view, pages through its items in the three-view viewer and offers, optionally, a title bar
// with back and share buttons and a text panel, and a save button.
class ImageListScrollV : public ui::View {
public:
    using Element = MRImgShowView::Element;
    using TapBlock = std::function<void(const Element& element)>;
    using ShareBlock = std::function<void(std::int64_t index)>;
    static constexpr double kOpenSeconds = 0.3;
    static constexpr double kCloseSeconds = 0.2;

    // Keeps the list and opens the viewer over the screen's navigation view.
    static std::shared_ptr<ImageListScrollV> creatImageContentWithImageItemList(
        std::vector<Element> list, bool haveImageDetaileTitle, const std::shared_ptr<ui::View>& originFromView,
        const std::shared_ptr<ui::ViewController>& viewControl, std::int64_t originShowIndex, TapBlock tapBlock);
    std::string className() const override { return "ImageListScrollV"; }

    void shareImageBlock(ShareBlock block) { shareBlock = std::move(block); }
    void createSaveImageBtn();
    // Jumps to an index (clamped) or to an element's index and shows its title.
    void originShowIndex(std::int64_t index);
    void originShowItem(const Element& item);
    void rotateEventTo(ui::InterfaceOrientation orientation);
    void removeImageScrollV();
    void tapGestureEvent();
    void shareEvent();
    void saveImageAction();

    std::vector<Element> itemList;
    std::shared_ptr<MRImgShowView> scrollV;
    std::shared_ptr<ui::Button> backBtn;
    std::shared_ptr<ui::Button> shareBtn;
    std::shared_ptr<ui::Button> saveImageBtn;
    std::shared_ptr<ui::TextView> textContent;
    bool showTitle = false;
    gfx::Rect oldFrame;
    std::int64_t originIndex = 0;
    TapBlock tapBlock;
    ShareBlock shareBlock;
    std::shared_ptr<ui::ViewController> oldVC;

protected:
    friend class ui::View;
    ImageListScrollV() = default;

private:
    void addImageScrollVToWindow();
    void buildContent();
    void buildTitleChrome();
    // The address an element is saved from: an item's file address, or the address itself.
    static std::string saveURLOf(const Element& element);
    static std::string titleOf(const Element& element);
};
