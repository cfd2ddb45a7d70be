#pragma once

// KRTCollectionViewFlowLayout: a flow layout whose items the user reorders by hand.
//
// - A long press lifts an item: a floating copy of its cell (snapshots, grown to 1.1) is shown
//   over the collection view while the cell's own slot stays empty (hidden).
// - A pan drags the copy; whenever its centre passes over another item the data source is
//   asked and the item moves there at once in a batch update (the data source moves its model
//   in collectionViewItemAtIndexPathWillMoveToIndexPath, before the update).
// - Held in a band along an edge (scrollingTriggerEdgeInsets), the copy scrolls the content by
//   a display link at scrollingSpeed points per second, in whole points per frame, never
//   beyond -inset at the start nor max(content, bounds) - bounds + inset at the end.
// - On release the copy settles into the item's (new) slot in 0.3 s.
// - moveItemAtIndexPath moves an item from code: a label with the cell's title flies to the
//   destination (where a rounded placeholder marks a slot of section 0), the item moves, and
//   the collection view reloads 0.25 s after the update. A move the data source refuses takes
//   its label and placeholder away again and leaves everything else as it was.
// The geometry of the programmatic move belongs to the channel-label editor: section insets
// 10, section 0 a grid of 4 columns (6 on a tablet) of items 44 high, 10 between rows, header
// 30; section 1 full-width rows 44 high without spacing, header 40.
// Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/gesture/GestureRecognizerDelegate.h"
#include "platform/ui/table/IndexPath.h"

#include <memory>
#include <optional>
#include <vector>

namespace fnd {
struct Notification;
}  // namespace fnd

namespace ui {
class CollectionView;
class DisplayLink;
class GestureRecognizer;
class Label;
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class View;
}  // namespace ui

class KRTCollectionViewDataSource;
class KRTCollectionViewDelegateFlowLayout;

// The direction of automatic scrolling, kept in the display link's user info under
// kKRTScrollingDirection as a number.
enum class KRTScrollingDirection { Unknown = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
inline constexpr const char* kKRTScrollingDirection = "kKRTScrollingDirection";

class KRTCollectionViewFlowLayout : public ui::CollectionViewFlowLayout, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kDefaultScrollingSpeed = 300.0;
    static constexpr double kDefaultTriggerInset = 50.0;
    static constexpr double kLiftedScale = 1.1;
    static constexpr double kLiftDuration = 0.3;  // lifting and dropping
    static constexpr double kMoveDuration = 0.25;  // the flying label; also the wait before the clean-up
    static constexpr long kFlyingLabelTag = 999;
    static constexpr long kPlaceholderTag = 666;

    static std::shared_ptr<KRTCollectionViewFlowLayout> create();
    ~KRTCollectionViewFlowLayout() override;

    // The collection view's data source and delegate seen as this layout's protocols (none
    // when they are not).
    std::shared_ptr<KRTCollectionViewDataSource> dataSource() const;
    std::shared_ptr<KRTCollectionViewDelegateFlowLayout> delegate() const;

    double scrollingSpeed() const { return scrollingSpeed_; }
    void setScrollingSpeed(double speed) { scrollingSpeed_ = speed; }
    gfx::EdgeInsets scrollingTriggerEdgeInsets() const { return scrollingTriggerEdgeInsets_; }
    void setScrollingTriggerEdgeInsets(const gfx::EdgeInsets& insets) { scrollingTriggerEdgeInsets_ = insets; }

    // The recognisers exist while the layout has a collection view.
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longPressGestureRecognizer() const { return longPress_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // Moves the item at `from` to `to` with the flying label (see above). The caller arranges
    // that the data source allows the move; nothing happens without a collection view.
    void moveItemAtIndexPath(const ui::IndexPath& from, const ui::IndexPath& to);

    // ---- State, for the screen and for inspection ----
    // The hidden item: the lifted one during a drag, the destination during a programmatic move.
    const std::optional<ui::IndexPath>& selectedItemIndexPath() const { return selectedItemIndexPath_; }
    const std::shared_ptr<ui::View>& currentView() const { return currentView_; }
    gfx::Point currentViewCenter() const { return currentViewCenter_; }
    gfx::Point panTranslationInCollectionView() const { return panTranslationInCollectionView_; }
    const std::shared_ptr<ui::DisplayLink>& displayLink() const { return displayLink_; }
    const std::optional<ui::IndexPath>& fromIndexPath() const { return fromIndexPath_; }
    const std::optional<ui::IndexPath>& toIndexPath() const { return toIndexPath_; }
    const std::shared_ptr<ui::Label>& currentLabel() const { return currentLabel_; }
    const std::shared_ptr<ui::View>& placeholdView() const { return placeholdView_; }

    // ---- Automatic scrolling (started and stopped by the pan) ----
    // Keeps a running link that already scrolls in `direction`; otherwise replaces it.
    void startAutoScroll(KRTScrollingDirection direction);
    void stopAutoScroll();

    // ---- Layout: the flow layout's attributes, the hidden item marked hidden ----
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const ui::IndexPath& p) const override;
    void applyLayoutAttributes(ui::CollectionViewLayoutAttributes& attributes) const;
    void collectionViewDidChange(const std::shared_ptr<ui::CollectionView>& oldView,
                                 const std::shared_ptr<ui::CollectionView>& newView) override;

    // ---- Gesture delegate: the pan begins only while an item is lifted; the long press and
    // the pan recognise together, nothing else does ----
    bool responds(Op op) const override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer& recognizer,
                                                                             ui::GestureRecognizer& other) override;

    // The application is about to resign active: a drag in progress is cancelled.
    void handleApplicationWillResignActive(const fnd::Notification& notification);

protected:
    KRTCollectionViewFlowLayout() = default;
    virtual void init();

private:
    void setupCollectionView();
    void tearDownCollectionView();
    std::shared_ptr<KRTCollectionViewFlowLayout> self();

    void handleLongPressGesture(ui::LongPressGestureRecognizer& recognizer);
    void handlePanGesture(ui::PanGestureRecognizer& recognizer);
    void handleScroll(ui::DisplayLink& link);
    void liftItemAtPoint(gfx::Point point);
    void dropItem();
    void scrollIfNearEdge();
    // The reorder step; false when nothing moved.
    bool layoutIfNecessary();
    void moveDidFinish(const ui::IndexPath& from, const ui::IndexPath& to);

    void moveItemAinmation();
    gfx::Point moveTargetPoint(ui::CollectionView& view, const ui::IndexPath& to);
    void abandonMove();
    void delayShowCell();

    double scrollingSpeed_ = kDefaultScrollingSpeed;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::optional<ui::IndexPath> selectedItemIndexPath_;
    std::shared_ptr<ui::View> currentView_;
    std::shared_ptr<ui::DisplayLink> displayLink_;
    std::optional<ui::IndexPath> fromIndexPath_;
    std::optional<ui::IndexPath> toIndexPath_;
    std::shared_ptr<ui::Label> currentLabel_;
    std::shared_ptr<ui::View> placeholdView_;
    gfx::Point currentViewCenter_;
    gfx::Point panTranslationInCollectionView_;
    gfx::EdgeInsets scrollingTriggerEdgeInsets_{kDefaultTriggerInset, kDefaultTriggerInset, kDefaultTriggerInset,
                                                kDefaultTriggerInset};
};
