#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/View.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DWBtnSelectView;

// What the channel bar tells its owner about user taps; both operations optional.
class DWBtnTitleDelete {
public:
    enum class Op { BtnSelectIndexAction, BtnSelectIndexActionBtnsV };
    virtual ~DWBtnTitleDelete() = default;
    virtual bool responds(Op) const { return true; }
    // The tapped button's 1-based tag (the more button: number of titles + 1).
    virtual void btnSelectIndexAction(long /*index*/) {}
    virtual void btnSelectIndexActionBtnsV(long /*index*/, DWBtnSelectView& /*btnsV*/) {}
};

// The row of titled buttons with which screens switch between channels or tabs. One button per
// title (tags 1..n), a sliding highlight with a blue underline (tag 114) under the selected one,
// and optionally a square "plus" button at the right end (tag n + 1).
//
// Flat layout (btnNameDataWithArr): the buttons share the width equally inside a holder view.
// Scrolling layout (btnNameDataInScrollVWithArr): a horizontal row in which five buttons (ten on a
// tablet) fill the visible width; a drag snaps to button boundaries and every selection scrolls the
// row so the selected button stays in view. Every rebuild removes all subviews of the bar (also
// those that screens added) and builds everything again.
//
// Screens restyle the bar through its public views (btnsBGV, selcetBGV, scrollV); the remaining
// fields are plain stores that take effect at the next rebuild or slide. Main thread only.
class DWBtnSelectView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr long kUnderlineTag = 114;
    static constexpr long kFilledStripTag = 98;
    // Room kept at the right end for the more button.
    static constexpr double kMoreButtonRoom = 45;
    static constexpr double kHeaderHeight = 52;

    // A bar made in code (isFirstJump starts YES, slide 0.3 s, scales 1).
    static std::shared_ptr<DWBtnSelectView> create(const gfx::Rect& frame = {});
    static std::shared_ptr<DWBtnSelectView> create(const gfx::Rect& frame, std::weak_ptr<DWBtnTitleDelete> delegate);
    // A bar placed by a screen's interface file: the platform's initialisation, then
    // awakeFromNib (isFirstJump stays NO).
    static std::shared_ptr<DWBtnSelectView> createFromNib(const gfx::Rect& frame);
    void awakeFromNib();

    void btnSetDelegate(std::weak_ptr<DWBtnTitleDelete> newDelegate) { delegate = std::move(newDelegate); }

    // ---- Titles and rebuilding ----
    void btnNameDataWithArr(const std::vector<std::string>& titles);
    void btnNameDataInScrollVWithArr(const std::vector<std::string>& titles);
    // Rebuilds with the stored titles: scrolling when the bar holds a scroll view, else flat.
    void reloadData();
    void creatBtnsV();
    void creatBtnsInScrollV();

    // ---- Selection ----
    // Selects the 1-based button i as a tap would (without telling the delegate); nothing
    // happens for i <= 0 or i > number of titles.
    void btnSelectOrigionAtIndex(long i);
    // The selected button's title, "" when the selection is no title.
    std::string currentTitle() const;
    // The title at 0-based i, "" out of range.
    std::string titleofIndex(long i) const;
    // 0-based position of the first equal title, -1 when absent.
    long titleIndexInBtnV(const std::string& title) const;
    long countsTitle() const { return static_cast<long>(btnTitleArr.size()); }
    // The button with `tag` among the direct subviews of the scroll view (scrolling layout) or
    // of the holder (flat layout); none when there is no such button.
    std::shared_ptr<ui::Button> getBtnIndex(long tag) const;

    // ---- Restyling ----
    void setBtnSelectTitleColor(const gfx::Color& color);
    // The filled style: white holder, filled highlight, white selected titles.
    void changeStyle();
    // Widens the buttons of the scrolling layout to their titles, left to right.
    void layout();
    // After the interface rotated: new button length, content size and keep-in-view.
    void didRototeToChangeScrollvContentSize();
    // Scrolls the row so that the button at x stays in view (third from the left on a phone,
    // sixth on a tablet, resting against the ends).
    void setScrollVContentOffsetWithPosX(float x);

    // ---- Header component (built into the holder) ----
    void creatHeadTitleViewIsOneLabelType(bool isOneLabel);
    void setHeadTitleWithText(const std::string& text);
    void setHeadTitleWithLeftText(const std::optional<std::string>& left, const std::optional<std::string>& right,
                                  const std::optional<std::string>& mid, const std::optional<std::string>& state);
    bool havingHeadSingleTitleView() const { return headLabel != nullptr; }
    bool havingHeadMutableTitleView() const { return leftLabel != nullptr; }

    // Snaps the row to button boundaries when a drag ends.
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    // The tapped button's action.
    void clickBtnAction(ui::Button& button);

    // ---- State ----
    float btnLength = 0;
    std::shared_ptr<ui::Button> currentSelect;
    std::weak_ptr<DWBtnTitleDelete> delegate;
    std::shared_ptr<ui::Label> headLabel;
    std::shared_ptr<ui::Label> leftLabel;
    std::shared_ptr<ui::Label> rightLabel;
    std::shared_ptr<ui::Label> midLabel;
    std::shared_ptr<ui::Label> midSubLabel;
    bool shouldShowMoreButton = false;
    bool isFirstJump = false;
    float scale_x = 1;
    float scale_y = 1;
    float duration = 0.3f;
    std::shared_ptr<ui::ScrollView> scrollV;
    std::shared_ptr<ui::View> selcetBGV;
    std::shared_ptr<ui::View> btnsBGV;
    std::uint64_t index = 0;
    long selectIndex = 1;
    std::vector<std::string> btnTitleArr;

protected:
    friend class ui::View;
    DWBtnSelectView() = default;

private:
    // Selected titles and the underline: 116/181/247.
    static gfx::Color selectedBlue();
    // Visible buttons of the scrolling layout and how many stay left of the selected one.
    static int visibleCount();
    static int leadCount();
    double visibleWidth() const;
    std::shared_ptr<ui::View> makeHighlight(const gfx::Rect& frame, ui::AutoresizingMask mask) const;
    std::shared_ptr<ui::Button> makeTitleButton(std::size_t i, const gfx::Rect& frame, ui::AutoresizingMask mask);
    void addMoreButton(ui::View& parent);
    void finishRebuild();
    // Marks `button` selected (none: no button) and slides the highlight to `frame`.
    void moveSelection(const std::shared_ptr<ui::Button>& button, const gfx::Rect& frame, bool linear);
    void sendTap(long tag);
    std::vector<std::shared_ptr<ui::Button>> styledButtons() const;
};
