/*
 * Supplies the screen that the drag-grid tests act on: a window, a collection view with a
 * KRTCollectionViewFlowLayout, and an editor that serves as both data source and delegate.
 * EditorScreen wires these together, runs the first layout and clears the log, so a test starts
 * with a loaded grid and an empty record. From then on the layout's questions and notices reach
 * ChannelEditor, which writes them to its log, answers from two switches and changes its model
 * when a move is announced. Tests read the log, the model and the cells to see what happened and
 * in which order.
 */
#pragma once

// A small channel-label editor for the drag-to-reorder grid: section 0 the chosen channels
// (a grid of 4 columns, 6 on a tablet, items 44 high, 10 between rows, header 30), section 1
// the other channels (full-width rows 44 high without spacing, header 40), section insets 10.
// It records what the layout asks and tells it, in order.
#include "platform/graphics/Color.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/app/Device.h"
#include "ui/KRTCollectionViewFlowLayout.h"
#include "ui/KRTCollectionViewFlowLayoutProtocols.h"

#include <memory>
#include <string>
#include <vector>

namespace draggrid {

// A cell with one centred title, which it hands out through KRTCollectionViewTitledCell. Its
// background shows the highlight, so a highlighted cell differs visibly from a plain one in a
// rendered picture.
class ChannelCell : public ui::CollectionViewCell, public KRTCollectionViewTitledCell {
public:
    std::shared_ptr<ui::Label> title() const override { return title_; }
    void setHighlighted(bool highlighted) override {
        ui::CollectionViewCell::setHighlighted(highlighted);
        contentView()->setBackgroundColor(highlighted ? gfx::Color::fromHex(0xD0E4FF) : gfx::Color::fromHex(0xF2F2F2));
    }
    void prepareForReuse() override {
        ui::CollectionViewCell::prepareForReuse();
        // Cells are recycled, so a highlight left on by the previous item must be removed before
        // the cell shows another one.
        setHighlighted(false);
    }

protected:
    // The constructor and initWithFrame are protected; the friendship lets ui::View reach them
    // when it builds the cell.
    friend class ui::View;
    ChannelCell() = default;
    void initWithFrame(const gfx::Rect& frame) override {
        ui::CollectionViewCell::initWithFrame(frame);
        contentView()->setBackgroundColor(gfx::Color::fromHex(0xF2F2F2));
        layer()->setCornerRadius(5);
        // The title starts at the cell's full bounds, and the mask keeps it filling the cell when
        // the layout gives it another size.
        title_ = ui::Label::create(bounds());
        title_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        title_->setTextAlignment(gfx::TextAlignment::Center);
        title_->setFont(gfx::Font::systemFont(14));
        contentView()->addSubview(title_);
    }

private:
    std::shared_ptr<ui::Label> title_;
};

class HeaderView : public ui::CollectionReusableView {
public:
    std::shared_ptr<ui::Label> label;

protected:
    friend class ui::View;
    HeaderView() = default;
    void initWithFrame(const gfx::Rect& frame) override {
        ui::CollectionReusableView::initWithFrame(frame);
        // Starting at x 10 lines the text up with the items, which the section inset also moves in
        // by 10. Just the height follows the header, since section 0 uses 30 and section 1 uses
        // 40.
        label = ui::Label::create({10, 0, 300, frame.height()});
        label->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
        label->setFont(gfx::Font::systemFont(13));
        addSubview(label);
    }
};

// The model and the recorder in one object. Index 0 of sections holds the chosen channels and
// index 1 the others; a path's section and row index straight into it without a bounds check, so
// paths must match the current model.
class ChannelEditor : public KRTCollectionViewDataSource, public KRTCollectionViewDelegateFlowLayout {
public:
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> log;
    // The answers to the two questions the layout asks: allowLift decides whether an item may be
    // picked up, allowMoves whether it may go to a proposed destination. Both can be changed in
    // the middle of a drag.
    bool allowLift = true;
    bool allowMoves = true;

    static std::string path(const ui::IndexPath& p) { return p.description(); }
    void note(std::string line) { log.push_back(std::move(line)); }
    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        // The comparison is a starts-with test that adds 1 or 0. A prefix should end with a space
        // where another entry begins alike: "canMove" would also count the "canMoveTo" lines.
        for (const auto& line : log) n += line.rfind(prefix, 0) == 0;
        return n;
    }

    // ---- Data source ----
    long numberOfSectionsInCollectionView(ui::CollectionView&) override { return static_cast<long>(sections.size()); }
    long collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) override {
        return static_cast<long>(sections[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(ui::CollectionView& view,
                                                                                const ui::IndexPath& p) override {
        note("cell " + path(p));
        // The cast relies on ChannelCell being registered under "channel", as EditorScreen does;
        // with another class the result would be null and the next line would fail.
        auto cell = std::dynamic_pointer_cast<ChannelCell>(view.dequeueReusableCellWithReuseIdentifier("channel", p));
        cell->title()->setText(sections[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)]);
        return cell;
    }
    std::shared_ptr<ui::CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        ui::CollectionView& view, const std::string& kind, const ui::IndexPath& p) override {
        auto header = std::dynamic_pointer_cast<HeaderView>(view.dequeueReusableSupplementaryViewOfKind(kind, "header", p));
        header->label->setText(p.section == 0 ? "我的频道" : "推荐频道");
        return header;
    }
    bool collectionViewCanMoveItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& p) override {
        note("canMove " + path(p));
        return allowLift;
    }
    bool collectionViewItemAtIndexPathCanMoveToIndexPath(ui::CollectionView&, const ui::IndexPath& from,
                                                         const ui::IndexPath& to) override {
        note("canMoveTo " + path(from) + " " + path(to));
        return allowMoves;
    }
    void collectionViewItemAtIndexPathWillMoveToIndexPath(ui::CollectionView&, const ui::IndexPath& from,
                                                          const ui::IndexPath& to) override {
        note("willMove " + path(from) + " " + path(to));
        auto& source = sections[static_cast<std::size_t>(from.section)];
        // The item is copied out because erase would leave a reference to it pointing at something
        // else. The destination row is meant for the list after the removal: moving {0, 0} to {0,
        // 1} turns a, b, c into b, c and then b, a, c. A row equal to the remaining size appends.
        const std::string item = source[static_cast<std::size_t>(from.row)];
        source.erase(source.begin() + from.row);
        auto& target = sections[static_cast<std::size_t>(to.section)];
        target.insert(target.begin() + to.row, item);
    }
    void collectionViewItemAtIndexPathDidMoveToIndexPath(ui::CollectionView&, const ui::IndexPath& from,
                                                         const ui::IndexPath& to) override {
        note("didMove " + path(from) + " " + path(to));
    }

    // ---- Delegate ----
    void collectionViewLayoutWillBeginDraggingItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                              const ui::IndexPath& p) override {
        note("willBegin " + path(p));
    }
    void collectionViewLayoutDidBeginDraggingItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                             const ui::IndexPath& p) override {
        note("didBegin " + path(p));
    }
    void collectionViewLayoutWillEndDraggingItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                            const ui::IndexPath& p) override {
        note("willEnd " + path(p));
    }
    void collectionViewLayoutDidEndDraggingItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                           const ui::IndexPath& p) override {
        note("didEnd " + path(p));
    }

    // ---- Flow layout sizes (from the view's width, as the editor does) ----
    static long columns() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 6 : 4; }
    // With n columns there are n + 1 gaps of 10, counting the section insets at both sides. In a
    // width of 320, four columns give (320 - 50) / 4 = 67.5 and six give (320 - 70) / 6, about
    // 41.67. Rows in section 1 take the width less the two insets.
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout&,
                                                        const ui::IndexPath& p) override {
        const double width = view.frame().width();
        if (p.section != 0) return {width - 20, 44};
        const double n = static_cast<double>(columns());
        return {(width - (n + 1) * 10) / n, 44};
    }
    double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                   long section) override {
        return section == 0 ? 10 : 0;
    }
    gfx::Size collectionViewLayoutReferenceSizeForHeaderInSection(ui::CollectionView& view, ui::CollectionViewFlowLayout&,
                                                                  long section) override {
        return {view.frame().width(), section == 0 ? 30.0 : 40.0};
    }
};

// The editor's screen: a window with the grid filling `frame`.
struct EditorScreen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::CollectionView> view;
    std::shared_ptr<KRTCollectionViewFlowLayout> layout;
    std::shared_ptr<ChannelEditor> editor;

    static std::vector<std::string> names(const std::string& prefix, int count) {
        std::vector<std::string> list;
        for (int i = 0; i < count; ++i) list.push_back(prefix + std::to_string(i));
        return list;
    }

    // The window stays 320 x 480 whatever the frame is, so a test can make the grid shorter to get
    // scrolling or rows off screen.
    EditorScreen(int chosen, int others, const gfx::Rect& frame = {0, 0, 320, 480}) {
        window = ui::Window::create({0, 0, 320, 480});
        layout = KRTCollectionViewFlowLayout::create();
        layout->setSectionInset({10, 10, 10, 10});
        view = ui::CollectionView::create(frame, layout);
        view->setBackgroundColor(gfx::Color::white(1));
        // Both classes are registered before the layout pass below, since that pass already
        // dequeues cells and headers.
        view->registerCellClass<ChannelCell>("channel");
        view->registerSupplementaryViewClass<HeaderView>(ui::kCollectionElementKindSectionHeader, "header");
        editor = std::make_shared<ChannelEditor>();
        editor->sections = {names("频道", chosen), names("推荐", others)};
        view->setDataSource(editor);
        view->setDelegate(editor);
        window->addSubview(view);
        window->makeKeyAndVisible();
        // Loading the cells now and clearing the log afterwards keeps the "cell" entries of the
        // first load out of what a test compares.
        window->layoutIfNeeded();
        editor->log.clear();
    }

    // The centre of an item in window coordinates.
    gfx::Point centerOf(const ui::IndexPath& p) const {
        // Layout attributes are used instead of the cell, so an item without a visible cell has a
        // centre too. The conversion takes scrolling into account: content y 62 becomes 50 at an
        // offset of 12. A path without attributes falls back to the view's own zero point.
        const auto attributes = view->layoutAttributesForItemAtIndexPath(p);
        return view->convertPointToView(attributes ? attributes->center() : gfx::Point{}, nullptr);
    }
    std::string titleAt(const ui::IndexPath& p) const {
        auto cell = std::dynamic_pointer_cast<ChannelCell>(view->cellForItemAtIndexPath(p));
        return cell ? cell->title()->text() : std::string("<none>");
    }
};

}  // namespace draggrid
