/*
 * Edits a poll's options in a table sized to show its rows in full. mArray_ and optionIds_ run in
 * parallel: adding or deleting changes both, then the table, then the frame, and last tells the
 * owner the new height. Rows call back with an option id, whose index is looked up at that moment.
 * Below n options come the add row at index n and the settings row at n + 1, and the count,
 * height, cell and tap methods all rely on that numbering.
 */
#include "forum/QVVotePostView.h"

#include "forum/QVVoteInfoTableViewCell.h"
#include "forum/QVVotePostTableViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controls/Label.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"

#include <algorithm>

std::shared_ptr<QVVotePostView> QVVotePostView::create(const gfx::Rect& frame) {
    auto editor = make<QVVotePostView>(frame);
    // Setup waits until make has returned because it hands the table shared pointers to the
    // editor, which need an existing shared owner.
    editor->setupViews();
    return editor;
}

// Drops a reload that deleteOption may have posted under this view as its key.
QVVotePostView::~QVVotePostView() { fnd::RunLoop::main().cancelAll(this); }

void QVVotePostView::setupViews() {
    tableView_ = QVTableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setScrollsToTop(false);
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->registerCellClass<QVVotePostTableViewCell>(QVVotePostTableViewCell::kReuseIdentifier);
    tableView_->registerCellClass<QVVoteInfoTableViewCell>(QVVoteInfoTableViewCell::kReuseIdentifier);
    addSubview(tableView_);
    buildHeader();
    tableView_->setTableHeaderView(headerView_);
    tableView_->reloadData();
    updateFrame();
}

void QVVotePostView::buildHeader() {
    const double width = bounds().size.width;
    headerView_ = ui::View::create({0, 0, width, kHeaderHeight});
    auto title = QVLabel::create();
    title->setFont(gfx::Font::systemFont(20));
    title->setText("投票选项");
    title->sizeToFit();
    auto frame = title->frame();
    frame.origin = {8, (kHeaderHeight - frame.size.height) / 2};
    title->setFrame(frame);
    headerView_->addSubview(title);
    auto hint = ui::Label::create();
    hint->setFont(gfx::Font::systemFont(14));
    hint->setTextColor(gfx::Color::lightGray());
    hint->setText("(至少填写两项)");
    hint->sizeToFit();
    auto hintFrame = hint->frame();
    // Lines up the bottoms of hint and title: a title 24 high sits at 3 and ends at 27, so a hint
    // 17 high starts at 10.
    hintFrame.origin = {frame.origin.x + frame.size.width + 8, frame.origin.y + frame.size.height - hintFrame.size.height};
    hint->setFrame(hintFrame);
    headerView_->addSubview(hint);
}

double QVVotePostView::contentHeight() const {
    // The extra one is the add row: two options give 30 + 46 × 3 + 84 = 252.
    return kHeaderHeight + kOptionHeight * static_cast<double>(mArray_.size() + 1) + QVVoteInfoTableViewCell::kHeight;
}

void QVVotePostView::updateFrame() {
    auto frame = this->frame();
    frame.size.height = contentHeight();
    setFrame(frame);
    tableView_->setFrame(bounds());
}

// cell_ is empty until the table first asks for the settings row; until then the answers match the
// starting texts of its fields, 1 here and 2 for days().
long QVVotePostView::maxSelection() const { return cell_ ? cell_->maxSelection() : 1; }

long QVVotePostView::days() const { return cell_ ? cell_->days() : 2; }

long QVVotePostView::indexOfOption(std::uint64_t optionId) const {
    const auto found = std::find(optionIds_.begin(), optionIds_.end(), optionId);
    return found == optionIds_.end() ? -1 : static_cast<long>(found - optionIds_.begin());
}

void QVVotePostView::addOption() {
    const double before = contentHeight();
    mArray_.emplace_back();
    optionIds_.push_back(nextOptionId_++);
    const long row = static_cast<long>(mArray_.size()) - 1;
    // The arrays must have grown already, since the table checks its new row count against the
    // data source. From two options, the new row takes index 2 and the add row moves to 3.
    tableView_->insertRowsAtIndexPaths({ui::IndexPath::forRow(row, 0)}, ui::TableViewRowAnimation::Automatic);
    updateFrame();
    if (heightChanged_) heightChanged_(before + kOptionHeight);
}

void QVVotePostView::deleteOption(std::uint64_t optionId) {
    // An id already deleted gives -1 and is stopped by the same test, so a second tap on a
    // vanishing row does nothing.
    const long index = indexOfOption(optionId);
    // The first two options stay, whatever row asks.
    if (index < 2) return;
    const double before = contentHeight();
    mArray_.erase(mArray_.begin() + index);
    optionIds_.erase(optionIds_.begin() + index);
    tableView_->deleteRowsAtIndexPaths({ui::IndexPath::forRow(index, 0)}, ui::TableViewRowAnimation::Automatic);
    updateFrame();
    if (heightChanged_) heightChanged_(before - kOptionHeight);
    const std::weak_ptr<QVTableView> weakTable = tableView_;
    // Rows that moved up still show what their old index gave them: after the third of four is
    // deleted, the last one, if empty, still reads "选项4". The delayed reload renumbers it.
    fnd::RunLoop::main().postAfter(
        kReloadDelay, [weakTable] { if (const auto table = weakTable.lock()) table->reloadData(); }, this);
}

void QVVotePostView::endEditingOption(std::uint64_t optionId, const std::string& text) {
    // A field may finish editing after its option was deleted; its text is then dropped.
    const long index = indexOfOption(optionId);
    if (index >= 0) mArray_[static_cast<std::size_t>(index)] = text;
}

long QVVotePostView::tableViewNumberOfRowsInSection(ui::TableView&, long /*section*/) {
    return static_cast<long>(mArray_.size()) + 2;
}

std::shared_ptr<ui::TableViewCell> QVVotePostView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& indexPath) {
    const long count = static_cast<long>(mArray_.size());
    if (indexPath.row == count + 1) {
        cell_ = std::dynamic_pointer_cast<QVVoteInfoTableViewCell>(
            table.dequeueReusableCellWithIdentifier(QVVoteInfoTableViewCell::kReuseIdentifier, indexPath));
        return cell_;
    }
    auto row = std::dynamic_pointer_cast<QVVotePostTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVVotePostTableViewCell::kReuseIdentifier, indexPath));
    if (!row) return nullptr;
    if (indexPath.row == count) {
        row->setTitle(QVVotePostTableViewCell::kAddTitle);
        row->setPlaceHolder("");
        // A reused option row would otherwise keep its button and callbacks.
        row->setShowDelete(false);
        row->deleteAction = nullptr;
        row->textEndEditing = nullptr;
        return row;
    }
    const auto index = static_cast<std::size_t>(indexPath.row);
    row->setShowDelete(indexPath.row > 1);
    const std::weak_ptr<QVVotePostView> weak = sharedAs<QVVotePostView>();
    // Capturing the id instead of the index keeps the callbacks right after rows shift: with ids 1
    // to 4, deleting 3 moves 4 from index 3 to 2, and its row still deletes 4.
    const std::uint64_t optionId = optionIds_[index];
    row->deleteAction = [weak, optionId] { if (const auto self = weak.lock()) self->deleteOption(optionId); };
    row->textEndEditing = [weak, optionId](const std::string& text) {
        if (const auto self = weak.lock()) self->endEditingOption(optionId, text);
    };
    if (mArray_[index].empty()) {
        row->setPlaceHolder(fnd::stringWithFormat("选项%d", indexPath.row + 1));
        row->setTitle("");
    } else {
        row->setTitle(mArray_[index]);
    }
    return row;
}

double QVVotePostView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.row == static_cast<long>(mArray_.size()) + 1 ? QVVoteInfoTableViewCell::kHeight : kOptionHeight;
}

void QVVotePostView::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row == static_cast<long>(mArray_.size())) addOption();
}
