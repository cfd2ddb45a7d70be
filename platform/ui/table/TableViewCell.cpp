/*
 * Builds one table row from a content view, a thin separator and optional parts that are added on
 * demand. Setters record state, swap the subview concerned and mostly request a layout;
 * layoutSubviews then shares the width between the editing control, the indentation, the content
 * and the accessory or delete button, and layoutLabels places the image and labels inside the
 * content by style. Selection and highlight go through updateSelectionAppearance, which acts at
 * once. The style has to be set before the labels are first asked for, since they take their fonts
 * from it on creation.
 */
#include "platform/ui/table/TableViewCell.h"

#include "platform/graphics/Font.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"

namespace ui {

namespace {

constexpr double kMargin = 15;
constexpr double kEditingControlWidth = 38;
constexpr double kDeleteButtonWidth = 82;
// Right edge of the Value2 text label, measured from the left of the content view; without an
// image the label runs from 15 to 91, so it is 76 wide.
constexpr double kValue2Column = 91;

gfx::Color detailGrey() { return gfx::Color::rgb255(142, 142, 147); }

std::shared_ptr<Button> makeButton(const std::string& title, gfx::Color background) {
    auto button = Button::create(ButtonType::Custom);
    button->setTitle(title, ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(1), ControlStates::Normal);
    button->setBackgroundColor(background);
    return button;
}

}  // namespace

void TableViewCell::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::white(1));
    // Both views are made here because the label getters, layoutSubviews and setSeparatorVisible
    // use them without a null check. The separator stays hidden until the table calls
    // setSeparatorVisible.
    contentView_ = View::create(bounds());
    addSubview(contentView_);
    separator_ = View::create();
    separator_->setHidden(true);
    addSubview(separator_);
}

void TableViewCell::initWithStyle(TableViewCellStyle style, const std::string& reuseIdentifier) {
    style_ = style;
    reuseIdentifier_ = reuseIdentifier;
}

// The font, colour and alignment are fixed when the label is made, so a style or tint set later
// does not reach an existing label.
std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        textLabel_->setFont(gfx::Font::systemFont(style_ == TableViewCellStyle::Value2 ? 12 : 17));
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setTextColor(tintColor());
            textLabel_->setTextAlignment(gfx::TextAlignment::Right);
        }
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = Label::create();
        switch (style_) {
        case TableViewCellStyle::Subtitle:
            detailTextLabel_->setFont(gfx::Font::systemFont(12));
            break;
        case TableViewCellStyle::Value1:
            detailTextLabel_->setFont(gfx::Font::systemFont(17));
            detailTextLabel_->setTextColor(detailGrey());
            detailTextLabel_->setTextAlignment(gfx::TextAlignment::Right);
            break;
        // Only Value2 gets here, as Default has already returned null above.
        default:
            detailTextLabel_->setFont(gfx::Font::systemFont(15));
            break;
        }
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::create();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    // The old indicator is dropped even when the type is unchanged, so at most one is ever
    // attached.
    if (accessoryIndicator_) accessoryIndicator_->removeFromSuperview();
    accessoryIndicator_.reset();
    if (type == TableViewCellAccessoryType::DetailDisclosureButton || type == TableViewCellAccessoryType::DetailButton) {
        // The detail button tells the table's delegate (accessoryButtonTapped).
        auto button = Button::create(ButtonType::DetailDisclosure);
        // The cell owns the button and the button owns this handler; a strong pointer here would
        // form a cycle and keep the cell alive. A tap after the cell or its table has gone does
        // nothing.
        std::weak_ptr<TableViewCell> weak = sharedAs<TableViewCell>();
        button->addTarget(std::function<void()>([weak] {
                              auto cell = weak.lock();
                              auto table = cell ? cell->tableView() : nullptr;
                              if (table) table->accessoryButtonTappedForCell(*cell);
                          }),
                          ControlEvent::TouchUpInside);
        accessoryIndicator_ = button;
        addSubview(accessoryIndicator_);
    } else if (type != TableViewCellAccessoryType::None) {
        accessoryIndicator_ = View::create();
        addSubview(accessoryIndicator_);
    }
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps it behind the content view and the selected background.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

std::shared_ptr<View> TableViewCell::selectedBackgroundView() {
    if (!selectedBackgroundView_ && selectionStyle_ != TableViewCellSelectionStyle::None) {
        selectedBackgroundView_ = View::create();
        selectedBackgroundView_->setBackgroundColor(gfx::Color::rgb255(217, 217, 217));
    }
    return selectedBackgroundView_;
}

// If the cell is on at this moment the new view is inserted straight away. Passing null then
// brings back the default grey one, because updateSelectionAppearance asks the creating getter.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateSelectionAppearance();
}

void TableViewCell::setSeparatorInset(const gfx::EdgeInsets& inset) {
    separatorInset_ = inset;
    // From now on setSeparatorVisible leaves the inset alone, so the table's own inset no longer
    // replaces it.
    customSeparatorInset_ = true;
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool /*animated*/) {
    selected_ = selected;
    updateSelectionAppearance();
}

void TableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
    highlighted_ = highlighted;
    updateSelectionAppearance();
}

void TableViewCell::updateSelectionAppearance() {
    const bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    if (textLabel_) textLabel_->setHighlighted(on);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(on);
    if (imageView_) imageView_->setHighlighted(on);
    if (on) {
        auto view = selectedBackgroundView();
        // A view that is already attached is left in place, so going from highlighted to selected
        // does not insert it twice. The index puts it just above the background view, if there is
        // one, and below the content. The frame is set here because this path requests no layout.
        if (view && view->superview().get() != this) {
            insertSubview(view, backgroundView_ ? 1 : 0);
            view->setFrame(bounds());
        }
    } else if (selectedBackgroundView_) {
        selectedBackgroundView_->removeFromSuperview();
    }
}

void TableViewCell::setEditing(bool editing, bool /*animated*/) {
    // An unchanged state returns early, so leaving edit mode clears the delete button and editing
    // control only if the cell was really editing.
    if (editing_ == editing) return;
    editing_ = editing;
    if (!editing) {
        hideDeleteConfirmation();
        setEditingStyle(TableViewCellEditingStyle::None, nullptr);
    }
    setNeedsLayout();
}

void TableViewCell::setEditingStyle(TableViewCellEditingStyle style, std::function<void()> onTap) {
    if (editingControl_) editingControl_->removeFromSuperview();
    editingControl_.reset();
    // None or an empty handler just leaves the cell without a control, which is how
    // setEditing(false) removes it.
    if (style == TableViewCellEditingStyle::None || !onTap) return;
    const bool insert = style == TableViewCellEditingStyle::Insert;
    auto control = makeButton(insert ? "+" : "-", insert ? gfx::Color::rgb255(76, 217, 100) : gfx::Color::rgb255(255, 59, 48));
    control->addTarget(std::move(onTap), ControlEvent::TouchUpInside);
    editingControl_ = control;
    addSubview(editingControl_);
    setNeedsLayout();
}

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm) {
    // Removes an earlier button first, so that a repeated call replaces the title and handler
    // instead of stacking buttons.
    hideDeleteConfirmation();
    auto button = makeButton(title, gfx::Color::rgb255(255, 59, 48));
    button->addTarget(std::move(onConfirm), ControlEvent::TouchUpInside);
    deleteButton_ = button;
    addSubview(deleteButton_);
    setNeedsLayout();
    // Places the button now, so it has its frame when the caller gets control back.
    layoutIfNeeded();
}

void TableViewCell::hideDeleteConfirmation() {
    if (deleteButton_) deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    setNeedsLayout();
}

void TableViewCell::setSeparatorVisible(bool visible, std::optional<gfx::Color> color, const gfx::EdgeInsets& inset) {
    separator_->setHidden(!visible);
    separator_->setBackgroundColor(color);
    // The table passes its inset each time it configures a cell; it counts only while the cell has
    // none of its own.
    if (!customSeparatorInset_) separatorInset_ = inset;
    setNeedsLayout();
}

// Clears selection, highlight, delete button, editing and alpha only. Texts, image, accessory and
// a custom separator inset survive, so whoever refills the cell has to set them again. The two
// flags are written directly, so subclass overrides of setSelected and setHighlighted are not
// called.
void TableViewCell::prepareForReuse() {
    selected_ = false;
    highlighted_ = false;
    updateSelectionAppearance();
    // Needed besides setEditing, which returns early for a cell that shows the button without
    // being in edit mode.
    hideDeleteConfirmation();
    setEditing(false, false);
    setAlpha(1);
}

double TableViewCell::accessoryWidth() const {
    // A custom view wins over the type: one 40 points wide takes 55.
    if (accessoryView_) return accessoryView_->frame().width() + kMargin;
    switch (accessoryType_) {
    case TableViewCellAccessoryType::None:
        return 0;
    case TableViewCellAccessoryType::DisclosureIndicator:
        return 33;
    case TableViewCellAccessoryType::Checkmark:
        return 39;
    default:
        return 48;
    }
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect b = bounds();
    const double left = editing_ && editingControl_ ? kEditingControlWidth : 0;
    double right = accessoryWidth();
    if (deleteButton_) {
        // The delete button takes the place of the accessory width and is not added to it: a
        // 320-point cell keeps 238 for its content.
        right = kDeleteButtonWidth;
        deleteButton_->setFrame({b.width() - kDeleteButtonWidth, 0, kDeleteButtonWidth, b.height()});
    }
    // The 24-point square at 7 leaves 7 points on each side of the 38-point strip.
    if (editingControl_) editingControl_->setFrame({7, (b.height() - 24) / 2, 24, 24});
    const double indent = indentationLevel_ * indentationWidth_;
    // For example, a 320-point cell being edited with one 10-point indent and a disclosure
    // indicator gets its content at x 48, 239 wide. The clamp keeps a very narrow cell from
    // getting a negative width.
    contentView_->setFrame({left + indent, 0, std::max(0.0, b.width() - left - indent - right), b.height()});
    if (accessoryView_) {
        // The custom view keeps its own size and only its origin changes: 50 by 20 in a 320 by 44
        // cell lands at 255, 12.
        const gfx::Size s = accessoryView_->frame().size;
        accessoryView_->setFrame({b.width() - kMargin - s.width, (b.height() - s.height) / 2, s.width, s.height});
        accessoryView_->setHidden(deleteButton_ != nullptr);
    }
    if (accessoryIndicator_) {
        accessoryIndicator_->setFrame({b.width() - accessoryWidth(), 0, accessoryWidth(), b.height()});
        accessoryIndicator_->setHidden(accessoryView_ != nullptr || deleteButton_ != nullptr);
    }
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    const double line = 0.5;
    separator_->setFrame({separatorInset_.left, b.height() - line,
                          std::max(0.0, b.width() - separatorInset_.left - separatorInset_.right), line});
    // Subviews added since the last layout would otherwise lie over the line.
    bringSubviewToFront(separator_);
    // Has to follow the content view's new frame, since its bounds give the area to fill.
    layoutLabels(contentView_->bounds());
}

void TableViewCell::layoutLabels(const gfx::Rect& area) {
    double x = kMargin;
    // An image view without an image takes no room. One 29 points wide moves the labels to x 59,
    // which leaves 246 of a 320-point area.
    if (imageView_ && !imageView_->image().isNull()) {
        const gfx::Size s = imageView_->image().size();
        imageView_->setFrame({kMargin, (area.height() - s.height) / 2, s.width, s.height});
        x = kMargin + s.width + kMargin;
    }
    const double width = std::max(0.0, area.width() - x - kMargin);
    const double h = area.height();
    switch (style_) {
    case TableViewCellStyle::Default:
        if (textLabel_) textLabel_->setFrame({x, 0, width, h});
        break;
    case TableViewCellStyle::Subtitle:
        // At a height of 44 the text runs from 6.6 to 26.4 and the detail from there to 39.6.
        if (textLabel_) textLabel_->setFrame({x, h * 0.15, width, h * 0.45});
        if (detailTextLabel_) detailTextLabel_->setFrame({x, h * 0.6, width, h * 0.3});
        break;
    case TableViewCellStyle::Value1: {
        const double half = width / 2;
        if (textLabel_) textLabel_->setFrame({x, 0, half, h});
        if (detailTextLabel_) detailTextLabel_->setFrame({x + half, 0, width - half, h});
        break;
    }
    case TableViewCellStyle::Value2:
        if (textLabel_) textLabel_->setFrame({x, 0, kValue2Column - x, h});
        // The detail starts at 97 whether or not there is an image; in a 320-point area it is 208
        // wide and ends 15 from the right.
        if (detailTextLabel_) detailTextLabel_->setFrame({kValue2Column + 6, 0, std::max(0.0, area.width() - kValue2Column - 6 - kMargin), h});
        break;
    }
}

}  // namespace ui
