/*
 * Declares a screen that serves as its own table's data source and delegate and as the delegate of
 * both text fields. The views are created through their accessors, and the submit button comes
 * into being with the footer, so alertButton() returns null until tableViewFooter() has run.
 */
#pragma once

#include "platform/ui/controls/TextFieldDelegate.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class TableView;
}  // namespace ui

// A form for a QQ and a WeChat number for the support staff: "联系客服" sends them with the
// device's facts and, when the service accepts them, opens the feedback chat.
class QVContactViewController : public SettingBaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate {
public:
    // Row numbers within section 0. They must agree with the order of the form's row table and
    // with the row count of 2 returned below.
    static constexpr long kQQRow = 0;
    static constexpr long kWeChatRow = 1;

    std::string className() const override { return "QVContactViewController"; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<ui::TableView>& tableView();
    const std::shared_ptr<ui::View>& tableViewFooter();
    std::shared_ptr<ui::Button> alertButton() const { return alertButton_.lock(); }
    // Set by the first viewDidAppear and not cleared by this class; once true, the next appearance
    // pops the screen.
    bool isNotFirst = false;

    void actionSubmitPressed(ui::Button& sender);

    // The support group's number shown in the footer (a setting).
    static std::string supportGroupNumber();

    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 2; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, long) override;

    // Without the using declarations above, this override would hide the table protocols'
    // overloads of the same name. The type of the Op argument decides which one is called.
    bool responds(ui::TextFieldDelegate::Op op) const override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, gfx::TextRange range,
                                                                 const std::string& string) override;

protected:
    // Not public, so instances come from ui::ViewController, the friend below, which offers
    // create.
    QVContactViewController() = default;
    friend class ui::ViewController;

private:
    std::string rowText(long row);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> tableViewFooter_;
    // Weak because the footer's view tree owns the button.
    std::weak_ptr<ui::Button> alertButton_;
};
