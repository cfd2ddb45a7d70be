#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "ui/KRTSelectionColumnLabel.h"
#include "ui/KRTSelectionColumnLabelDelegate.h"
#include "ui/KRTSelectionLabelBarDelegate.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

// A one-line, horizontally scrolling row of tappable labels with an optional more button at
// its right end. The more button unfolds the bar: the row gives way to the caption "切换分类"
// and a wrapping grid of all labels below it, and the bar grows by the grid's height; a
// second tap (or close()) folds it back. Every fold and unfold ends with the handler.
//
// The delegate supplies the labels as views; the row wraps each in a transparent button 10
// points wider (tag 99999 + index). The bar is the grid's delegate and forwards its questions
// to its own delegate with the grid as the asking view. A grid tap is reported to the delegate
// but does not change the bar's selectedIndex.
class KRTSelectionLabelBar : public ui::View,
                             public ui::ScrollViewDelegate,
                             public KRTSelectionColumnLabelDelegate {
public:
    using MenuHandler = std::function<void(KRTSelectionLabelBar& bar)>;

    static constexpr long kRowTagBase = 99999;
    static constexpr double kDefaultHeight = 40;
    static constexpr double kMenuButtonWidth = 25;
    static constexpr double kGridItemHeight = 25;

    static std::shared_ptr<KRTSelectionLabelBar> create(const gfx::Rect& frame = {}) {
        return make<KRTSelectionLabelBar>(frame);
    }

    // YES while the grid is open.
    bool isUnfoldMenuItems = false;
    // The height of the row (40 after creation).
    double height = kDefaultHeight;

    // Stores the delegate (weakly); a different delegate reloads the row.
    std::shared_ptr<KRTSelectionLabelBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<KRTSelectionLabelBarDelegate>& delegate);

    // Shows or hides the more button and its shadow strip, then lays the bar out.
    bool isDisplayMenuButton() const { return isDisplayMenuButton_; }
    void setIsDisplayMenuButton(bool display);

    const MenuHandler& onClickedMenuHandler() const { return onClickedMenuHandler_; }
    void setOnClickedMenuHandler(MenuHandler handler) { onClickedMenuHandler_ = std::move(handler); }

    // The label last tapped in the row; setting it also sets the grid's.
    long selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(long index);

    // Created on first use and kept for the bar's life.
    const std::shared_ptr<KRTSelectionColumnLabel>& selectionColumnLabel();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::ImageView>& shadowImageView();
    const std::shared_ptr<ui::ScrollView>& scrollView();
    const std::shared_ptr<ui::Button>& menuButton();

    // Reloads the grid, then the row.
    void reloadData();
    // Drops the row's buttons (the next layout asks the delegate again) and lays out.
    void loadBar();
    // Places the caption, the more button, its shadow and the row, then the row's labels.
    void layout();
    // Folds an unfolded bar (as a tap on the more button); nothing when folded.
    void close();
    void layoutSubviews() override;

    double scrollWidth();
    double showMorePointX() const;
    double commonHeight() const { return height; }
    // Builds the row button of one label and adds it to the row.
    std::shared_ptr<ui::Button> cellForIndex(long index);

    // The more button's action: folds or unfolds.
    void onMenuButtonClickAction(ui::Button& button);

    // As the grid's delegate: everything is asked of this bar's delegate with the grid as the
    // asking view; items are 25 high; a tap is passed on with this bar.
    long numberOfItemOnSelectionColumnLabel(KRTSelectionColumnLabel& column) override;
    std::shared_ptr<ui::View> selectionColumnLabelCellForItemAtIndex(KRTSelectionColumnLabel& column,
                                                                     long index) override;
    std::optional<double> selectionColumnLabelHeightOfItemAtIndex(KRTSelectionColumnLabel& column,
                                                                  long index) override;
    long selectionColumnLabelAlignmentForItemAtIndex(KRTSelectionColumnLabel& column, long index) override;
    void selectionColumnLabelDidClickedButtonAtIndex(KRTSelectionColumnLabel& column, long index) override;

protected:
    friend class ui::View;
    KRTSelectionLabelBar() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void rowButtonTapped(long tag);
    void layoutRow();

    bool isDisplayMenuButton_ = false;
    MenuHandler onClickedMenuHandler_;
    long selectedIndex_ = 0;
    std::weak_ptr<KRTSelectionLabelBarDelegate> delegate_;
    std::shared_ptr<KRTSelectionColumnLabel> selectionColumnLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> shadowImageView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Button> menuButton_;
};
