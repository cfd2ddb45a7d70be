#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/table/TableViewTypes.h"

#include <memory>
#include <string>

namespace ui {

class Control;
class ImageView;
class Label;
class TableView;

// A row of a table. Build with TableViewCell::create(style, reuseIdentifier), or for a
// subclass TableViewCell::create<T>(style, reuseIdentifier); subclasses add their subviews to
// contentView() in an initWithStyle override (call the base first).
//
// Layout by style (points; the content view is the bounds less the accessory area and, while
// editing, the 38-point editing control at the left):
// - Default: image view at x 15 centred vertically; text label from 15 (or after the image
//   plus 15) to 15 from the right. No detail label.
// - Subtitle: text label (17 pt) over the detail label (12 pt), both left aligned.
// - Value1: text label left, detail label (grey) right aligned.
// - Value2: text label (12 pt, tint colour) right aligned in a 91-point column, detail label
//   (15 pt) after it.
// The accessory area is 33 points for the disclosure indicator, 39 for the check mark, 48 for
// the detail buttons, and the accessory view's width plus 15 for a custom view.
class TableViewCell : public View {
public:
    template <class T = TableViewCell>
    static std::shared_ptr<T> create(TableViewCellStyle style, const std::string& reuseIdentifier) {
        auto cell = View::make<T>(gfx::Rect{0, 0, 320, 44});
        cell->initWithStyle(style, reuseIdentifier);
        return cell;
    }
    std::string className() const override { return "UITableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    // Created on first use.
    std::shared_ptr<Label> textLabel();
    // None for the default style.
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A custom accessory view (replaces the accessory type's picture).
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
    void setEditingAccessoryType(TableViewCellAccessoryType type) { editingAccessoryType_ = type; }

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // The default one (light grey) is made on first use unless the selection style is None.
    std::shared_ptr<View> selectedBackgroundView();
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    gfx::EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& inset);
    bool hasCustomSeparatorInset() const { return customSeparatorInset_; }
    long indentationLevel() const { return indentationLevel_; }
    void setIndentationLevel(long level) { indentationLevel_ = level; }
    double indentationWidth() const { return indentationWidth_; }
    void setIndentationWidth(double width) { indentationWidth_ = width; }
    bool shouldIndentWhileEditing() const { return shouldIndentWhileEditing_; }
    void setShouldIndentWhileEditing(bool on) { shouldIndentWhileEditing_ = on; }

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);
    bool showingDeleteConfirmation() const { return deleteButton_ != nullptr; }
    // The red confirmation button shown by a swipe or the editing control (none otherwise).
    const std::shared_ptr<Control>& deleteConfirmationButton() const { return deleteButton_; }

    // Called by the table before a dequeued cell is handed out again; the base resets the
    // selected, highlighted and editing state.
    virtual void prepareForReuse();
    void layoutSubviews() override;

    // Used by the table.
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    void setTableView(std::weak_ptr<TableView> table) { table_ = std::move(table); }
    std::shared_ptr<TableView> tableView() const { return table_.lock(); }
    void setSeparatorVisible(bool visible, std::optional<gfx::Color> color, const gfx::EdgeInsets& inset);
    void showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm);
    void hideDeleteConfirmation();
    void setEditingStyle(TableViewCellEditingStyle style, std::function<void()> onTap);
    const std::shared_ptr<Control>& editingControl() const { return editingControl_; }

protected:
    friend class View;
    TableViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;
    virtual void initWithStyle(TableViewCellStyle style, const std::string& reuseIdentifier);

private:
    double accessoryWidth() const;
    void layoutLabels(const gfx::Rect& area);
    void updateSelectionAppearance();

    TableViewCellStyle style_ = TableViewCellStyle::Default;
    std::string reuseIdentifier_;
    std::weak_ptr<TableView> table_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<View> accessoryIndicator_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Control> deleteButton_;
    std::shared_ptr<Control> editingControl_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellAccessoryType editingAccessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    gfx::EdgeInsets separatorInset_{0, 15, 0, 0};
    bool customSeparatorInset_ = false;
    long indentationLevel_ = 0;
    double indentationWidth_ = 10;
    bool shouldIndentWhileEditing_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

}  // namespace ui
