/*
 * Declares a table row that knows nothing of its place in the list and reports a delete tap or
 * finished text through callbacks set by its owner. Rows are reused, so the owner sets the title,
 * the delete button and both callbacks each time it hands one out.
 */
#pragma once

#include "platform/ui/controls/TextFieldDelegate.h"
#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class TextField;
}  // namespace ui

// A row of the poll option editor: an option's field with its delete button, or, titled
// "增加选项", the centred row that adds an option.
class QVVotePostTableViewCell : public QVTableViewCell, public ui::TextFieldDelegate {
public:
    static constexpr const char* kReuseIdentifier = "QVVotePostTableViewCell";
    static constexpr const char* kAddTitle = "增加选项";

    const std::shared_ptr<ui::TextField>& titleText() const { return titleText_; }
    const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::string& placeHolder() const { return placeHolder_; }
    void setPlaceHolder(const std::string& placeHolder);
    bool showDelete() const { return showDelete_; }
    void setShowDelete(bool show);

    // An empty callback makes its event do nothing. One left over from earlier use would act on
    // the row's former option.
    std::function<void()> deleteAction;
    std::function<void(const std::string& text)> textEndEditing;

    void deleteActionTapped();
    void awakeFromNib();

    bool responds(ui::TextFieldDelegate::Op) const override { return true; }
    void textFieldDidEndEditing(ui::TextField& field) override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVVotePostTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    // Holds the text last given to setTitle; typing changes the field alone.
    std::string title_;
    std::string placeHolder_;
    bool showDelete_ = false;
    std::shared_ptr<ui::TextField> titleText_;
    std::shared_ptr<ui::Button> deleteBtn_;
};
