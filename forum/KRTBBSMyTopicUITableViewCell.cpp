/*
 * Draws one row for either a topic or a favourite and works out its height beforehand. Both
 * setters reduce their model to the same five texts and hand them to fill, which sets the labels
 * and asks for a new layout. layoutSubviews then places the title block from the top and the time,
 * count and gap from the bottom. The static height functions work without a cell, so their fixed
 * distances must agree with that layout.
 */
#include "forum/KRTBBSMyTopicUITableViewCell.h"

#include "forum/KRTBBSMyNoticeUITableViewCell.h"
#include "forum/LabelBBS.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

#include <cmath>

namespace {

// This strip lies inside the row's own height, so the bottom lines have to be kept above it.
constexpr double kTopicRowSplit = 15;

double topicRowHeight(const ui::TableView& tableView, const std::string& board, const std::string& title,
                      const std::string& dateline) {
    // Leaves 8 points on both sides, the same width that layoutSubviews gives the title text.
    const double width = tableView.bounds().size.width - 16;
    // Text heights of 18, 16 and 16 give 18 + 10 + 16 + 5 + 16 + 40 = 105. A title that wraps to
    // 32 raises this to 121, and the bottom lines move down with it. Rounding up keeps a fraction
    // from clipping the text.
    return std::ceil(bbsTextHeight(fnd::stringWithFormat("在%@发帖：", board), 15) + 5 + 5 +
                     bbsTextHeight(title, 13, width) + 5 + bbsTextHeight(dateline, 13, width) + 40);
}

}  // namespace

void KRTBBSMyTopicUITableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    auto& content = *contentView();
    // The frames given here are provisional; layoutSubviews sets them once the texts and the row's
    // size are known.
    titleLabel_ = bbsRowLabel(content, {8, 5, 0, 0}, 15);
    contentLabel_ = bbsRowLabel(content, {8, 30, 0, 0}, 13);
    // Zero lifts the line limit, so a long title wraps instead of being cut, as the height
    // calculation expects.
    contentLabel_->setNumberOfLines(0);
    gengtieLabel_ = bbsRowLabel(content, {8, 0, 150, 16}, 13);
    timeLabel_ = bbsRowLabel(content, {0, 0, 0, 0}, 13);
    splitView_ = ui::View::create();
    ui::bindBackgroundColor(splitView_, "REPORT_TABLEBG");
    content.addSubview(splitView_);
}

void KRTBBSMyTopicUITableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.size.width;
    const double bottom = bounds.size.height;
    titleLabel_->setFrame({8, 5, titleLabel_->sizeThatFits({0, 0}).width, titleLabel_->sizeThatFits({0, 0}).height});
    contentLabel_->setFrame({8, 30, width - 16, contentLabel_->sizeThatFits({width - 16, 0}).height});
    const auto time = timeLabel_->sizeThatFits({0, 0});
    // The 18 points are the 15-point strip and 3 points of air. In a row 105 high and 320 wide, a
    // time of 60 by 16 starts at x 252 and y 71, and ends 3 points above the strip at 90.
    timeLabel_->setFrame({width - 8 - time.width, bottom - 18 - time.height, time.width, time.height});
    const double countHeight = gengtieLabel_->sizeThatFits({150, 0}).height;
    gengtieLabel_->setFrame({8, bottom - 18 - countHeight, 150, countHeight});
    splitView_->setFrame({0, bottom - kTopicRowSplit, width, kTopicRowSplit});
}

void KRTBBSMyTopicUITableViewCell::fill(const std::string& boardLine, const std::string& board,
                                        const std::string& title, const std::string& dateline,
                                        const std::string& replies) {
    // Cells are reused, and an empty board name skips the next line, so without this the previous
    // row's board would stay visible.
    titleLabel_->setText("");
    if (!board.empty()) colorKeyWordBySourceStr(*titleLabel_, boardLine, board, bbsBoardNameColor());
    contentLabel_->setText(title);
    timeLabel_->setText(bbsRowTime(dateline));
    // A missing count reads as 0, which also gives the colouring a keyword to find.
    const std::string count = replies.empty() ? std::string("0") : replies;
    colorKeyWordBySourceStr(*gengtieLabel_, fnd::stringWithFormat("跟帖：%@", count), count, gfx::Color::red());
    // The label sizes depend on the new texts, so the old frames no longer fit.
    setNeedsLayout();
}

void KRTBBSMyTopicUITableViewCell::setBbsTopicModel(const KRTBBSTopicModel& model) {
    bbsTopicModel_ = model;
    // Clearing the other model keeps at most one of the two set when a cell changes between topics
    // and favourites.
    bbsFavoriteModel_.reset();
    fill(fnd::stringWithFormat("在%@发帖：", model.forum_name), model.forum_name, model.subject, model.dateline,
         model.replies);
}

void KRTBBSMyTopicUITableViewCell::setBbsFavoriteModel(const KRTBBSFavoriteModel& model) {
    bbsFavoriteModel_ = model;
    bbsTopicModel_.reset();
    fill(fnd::stringWithFormat("%@ 在 %@ 发帖", model.author, model.forum_name), model.forum_name, model.title,
         model.dateline, model.replies);
}

double KRTBBSMyTopicUITableViewCell::_configuretionTopicHeightWithTableView(const ui::TableView& tableView,
                                                                           const KRTBBSTopicModel& model) {
    return topicRowHeight(tableView, model.forum_name, model.subject, model.dateline);
}

// A favourite keeps its heading in title where a topic has subject; the measuring is otherwise
// shared.
double KRTBBSMyTopicUITableViewCell::_configuretionFavoriteHeightWithTableView(const ui::TableView& tableView,
                                                                              const KRTBBSFavoriteModel& model) {
    return topicRowHeight(tableView, model.forum_name, model.title, model.dateline);
}
