/*
 * Draws a comment as a card with two thin lines that part the header, the text and the bottom row.
 * Views are made on first access, filled by setTalkModel() and placed from top to bottom by
 * layoutSubviews(), each from the frame of the one before. Subclasses change the card through the
 * virtual accessors, which may answer null for the vote buttons, and through layoutBelowContent().
 * The static height function repeats the layout's sums without a cell, so a changed gap, font size
 * or inset has to be changed in both.
 */
#include "comments/QVUserTalkViewCell.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

constexpr double kTalkInset = 8;
constexpr double kTalkSourceMaxWidth = 150;
// Name and source lines with their gaps, the two lines counted as 1 point each.
constexpr double kTalkFixedHeight = 66;

std::shared_ptr<QVLabel> talkLabel(double fontSize) {
    auto label = QVLabel::create();
    label->setFont(gfx::Font::systemFont(fontSize));
    return label;
}

std::shared_ptr<ui::View> talkLine() {
    auto line = ui::View::create();
    line->setBackgroundColor(gfx::Color::fromHex(0xE9E9E9));
    return line;
}

std::shared_ptr<ui::Button> voteButton(const char* normal, const char* highlighted) {
    auto button = ui::Button::create();
    auto& images = gfx::ImageLibrary::shared();
    button->setImage(images.imageNamed(normal), ui::ControlStates::Normal);
    button->setImage(images.imageNamed(highlighted), ui::ControlStates::Highlighted);
    button->titleLabel()->setFont(gfx::Font::systemFont(14));
    return button;
}

// Measures without a width limit; callers that must keep a label within bounds cap the width
// themselves.
gfx::Size oneLineSize(const std::shared_ptr<ui::Label>& label) {
    return gfx::TextMeasurer::current()->measure(label->text(), label->font(), gfx::TextMeasurer::kUnlimited).size;
}

}  // namespace

// Calls the accessors for their side effect of making the views. The virtual ones reach a
// subclass's version here, so a cell without votes gets no buttons and one with its own second
// line gets that line.
void QVUserTalkViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(gfx::Color::clear());
    disgustButton();
    dateLabel();
    sourceLabel();
    userNameLabel();
    contentLabel();
    link1View();
    link2View();
}

// ---- Views (made on first access, on the card) ----

const std::shared_ptr<ui::View>& QVUserTalkViewCell::contentInsideView() {
    if (contentInsideView_) return contentInsideView_;
    contentInsideView_ = ui::View::create();
    contentInsideView_->setBackgroundColor(gfx::Color::white());
    contentView()->addSubview(contentInsideView_);
    return contentInsideView_;
}

const std::shared_ptr<QVLabel>& QVUserTalkViewCell::userNameLabel() {
    if (userNameLabel_) return userNameLabel_;
    userNameLabel_ = talkLabel(15);
    contentInsideView()->addSubview(userNameLabel_);
    return userNameLabel_;
}

const std::shared_ptr<QVLabel>& QVUserTalkViewCell::dateLabel() {
    if (dateLabel_) return dateLabel_;
    dateLabel_ = talkLabel(15);
    contentInsideView()->addSubview(dateLabel_);
    return dateLabel_;
}

const std::shared_ptr<ui::View>& QVUserTalkViewCell::link1View() {
    if (link1View_) return link1View_;
    link1View_ = talkLine();
    contentInsideView()->addSubview(link1View_);
    return link1View_;
}

const std::shared_ptr<QVLabel>& QVUserTalkViewCell::contentLabel() {
    if (contentLabel_) return contentLabel_;
    contentLabel_ = talkLabel(15);
    // With 0 the text may wrap over as many lines as it needs, matching the wrapped height that
    // the layout measures.
    contentLabel_->setNumberOfLines(0);
    contentInsideView()->addSubview(contentLabel_);
    return contentLabel_;
}

std::shared_ptr<ui::View> QVUserTalkViewCell::link2View() {
    if (link2View_) return link2View_;
    link2View_ = talkLine();
    contentInsideView()->addSubview(link2View_);
    return link2View_;
}

const std::shared_ptr<QVLabel>& QVUserTalkViewCell::sourceLabel() {
    if (sourceLabel_) return sourceLabel_;
    sourceLabel_ = talkLabel(14);
    sourceLabel_->setTextColor(gfx::Color::lightGray());
    contentInsideView()->addSubview(sourceLabel_);
    return sourceLabel_;
}

std::shared_ptr<ui::Button> QVUserTalkViewCell::praiseButton() {
    if (praiseButton_) return praiseButton_;
    praiseButton_ = voteButton("ding_normal", "ding_high");
    contentInsideView()->addSubview(praiseButton_);
    return praiseButton_;
}

std::shared_ptr<ui::Button> QVUserTalkViewCell::disgustButton() {
    if (disgustButton_) return disgustButton_;
    disgustButton_ = voteButton("cai_normal", "cai_high");
    // Makes the other button first, so that it comes earlier among the card's subviews whichever
    // button is asked for first.
    praiseButton();
    contentInsideView()->addSubview(disgustButton_);
    return disgustButton_;
}

// ---- Filling and layout ----

void QVUserTalkViewCell::setTalkModel(const QVUserTalkModel& model) {
    talkModel_ = model;
    ui::bindBackgroundColor(contentInsideView(), "BG");
    ui::bindBackgroundColor(contentView(), "REPORT_TABLEBG");
    userNameLabel()->setText(model.userName);
    dateLabel()->setText(model.date);
    contentLabel()->setAttributedText(model.content);
    // An absent client line still sets empty text, since a reused cell would otherwise keep the
    // last row's.
    sourceLabel()->setText(model.source.value_or(""));
    // The vote colour depends on the theme at the time of filling, so it is chosen anew on each
    // call.
    const gfx::Color titleColour = ui::ThemeManager::sharedManager().isNight() ? gfx::Color::fromHex(0x999999)
                                                                               : gfx::Color::fromHex(0x959595);
    // Pairs each button with a pointer to its count in the model; the pointers are used only
    // within this call, while the model is sure to exist.
    const std::pair<std::shared_ptr<ui::Button>, const std::optional<std::string>*> votes[] = {
        {praiseButton(), &model.praiseNum}, {disgustButton(), &model.disgustNum}};
    for (const auto& [button, count] : votes) {
        // A cell without votes answers null for its buttons.
        if (!button) continue;
        button->setTitle(*count, ui::ControlStates::Normal);
        button->setTitleColor(titleColour, ui::ControlStates::Normal);
    }
    // Frames depend on the lengths of the new texts.
    setNeedsLayout();
}

void QVUserTalkViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // A content view 320 wide gives a card 304 wide and, after the insets inside it, 288 for the
    // text.
    contentInsideView()->setFrame(
        {kTalkInset, kTalkInset, bounds.width() - 2 * kTalkInset, bounds.height() - 2 * kTalkInset});
    const double cardWidth = contentInsideView()->bounds().width();
    const double innerWidth = cardWidth - 2 * kTalkInset;

    const gfx::Size name = oneLineSize(userNameLabel());
    // A long name is cut to the inner width, so that it cannot run past the card's right inset.
    userNameLabel()->setFrame({kTalkInset, kTalkInset, std::min(name.width, innerWidth), name.height});
    const gfx::Size date = oneLineSize(dateLabel());
    // Set against the right edge: a date 100 wide on a card 304 wide starts at 304 - 8 - 100 =
    // 196.
    dateLabel()->setFrame({cardWidth - kTalkInset - date.width, kTalkInset, date.width, date.height});
    const double line1 = userNameLabel()->frame().maxY() + kTalkInset;
    link1View()->setFrame({kTalkInset, line1, innerWidth, 0.5});
    const double contentTop = link1View()->frame().maxY() + kTalkInset;
    // The size 15 must match the font given to the content label, or the frame would not fit its
    // text.
    const double content = textHeight(contentLabel()->text(), 15, innerWidth);
    contentLabel()->setFrame({kTalkInset, contentTop, innerWidth, content});

    // A subclass can place views of its own here; the second line and the bottom row follow from
    // the top it returns.
    const double line2 = layoutBelowContent(contentLabel()->frame().maxY(), cardWidth);
    link2View()->setFrame({kTalkInset, line2, innerWidth, 0.5});
    const double rowTop = line2 + kTalkInset;
    double left = kTalkInset;
    for (const auto& button : {praiseButton(), disgustButton()}) {
        // A missing button takes no room, as left moves on only for a placed one. With a first
        // button 40 wide, the second starts at 8 + 40 + 8 = 56.
        if (!button) continue;
        const gfx::Size size = button->sizeThatFits({});
        button->setFrame({left, rowTop, size.width, size.height});
        left += size.width + kTalkInset;
    }
    const gfx::Size source = oneLineSize(sourceLabel());
    // The cap keeps a long device name from spreading over the vote buttons' side: a text 200 wide
    // gets 150 and, on a card 304 wide, starts at 146.
    const double sourceWidth = std::min(source.width, kTalkSourceMaxWidth);
    sourceLabel()->setFrame({cardWidth - kTalkInset - sourceWidth, rowTop, sourceWidth, source.height});
}

double QVUserTalkViewCell::layoutBelowContent(double contentBottom, double) { return contentBottom + kTalkInset; }

double QVUserTalkViewCell::textHeight(const std::string& text, double fontSize, double width) {
    // Empty text takes no height, whatever the measurer would answer for it.
    if (text.empty()) return 0;
    // A negative width also means no limit, as when a table 20 wide leaves 20 - 32 = -12 for the
    // text.
    return gfx::TextMeasurer::current()
        ->measure(text, gfx::Font::systemFont(fontSize), width > 0 ? width : gfx::TextMeasurer::kUnlimited)
        .size.height;
}

double QVUserTalkViewCell::tableViewHeightByModel(const ui::TableView& tableView, const QVUserTalkModel& model) {
    const double width = tableView.frame().size.width;
    // The text wraps at the table's width less 32, the card's margins and insets on both sides, as
    // in the layout. The fixed 66 is eight gaps of 8 plus 2 for the lines, so heights of 18, 36
    // and 17 give a row of 137.
    return textHeight(model.userName, 15, 0) + textHeight(model.content.string(), 15, width - 32) +
           textHeight(model.source.value_or(""), 14, 0) + kTalkFixedHeight;
}
