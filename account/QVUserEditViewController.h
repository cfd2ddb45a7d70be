#pragma once

#include "account/QVDatePickerView.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <string>
#include <vector>

class QVTableView;
namespace ui {
class Button;
}

// The signed-in user's profile page, titled "设置": seven rows (nickname, gender, city,
// birthday, verification state and text, bound phone). The nickname (while the server still
// allows a change), gender, city and birthday are edited in place and each sent at once; a
// value the server refuses stays shown, the server's `info` tells the user why. The page also
// leads to the verification page and to phone binding, and ends with "注销登录". Opened for a
// new user, it asks for a nickname at once, has no back button and ends with "确认" instead.
class QVUserEditViewController : public QVViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::ActionSheetDelegate,
                                 public QVDatePickerViewDelegate {
public:
    enum Row : long { Name = 0, Gender, City, Birthday, AuthState, AuthInfo, Phone };
    static constexpr long kValueLabelTag = 100;

    ~QVUserEditViewController() override;
    void viewDidLoad() override;

    bool isNewUser = false;
    // The row labels, built anew on every call.
    std::vector<std::string> categoryArray() const;
    // The shown values, captured at load and changed by this page's edits.
    std::vector<std::string> contentArray;
    const std::shared_ptr<QVTableView>& tableView();
    const std::shared_ptr<ui::Button>& logoutButton();
    const std::shared_ptr<QVDatePickerView>& datePickerView();

    void updateUserInfoWithUserName(const std::string& name);
    void updateUserInfoWithGender(const std::string& gender);
    void updateUserInfoWithCity(const std::string& city);
    void updateUserInfoWithBirthday(const std::string& birthday);
    void didChangeUserPhone();
    void btnClickAction(const ui::Button& button);
    void clickLogoutAction();
    void clickOkAction();

    // The table.
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    // The gender sheet.
    using ui::ActionSheetDelegate::responds;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, long buttonIndex) override;
    // The birthday picker.
    void datePickerViewDidShowWithDate(QVDatePickerView&, fnd::Date) override {}
    void datePickerViewDidDismissWithDate(QVDatePickerView&, fnd::Date date) override;

protected:
    QVUserEditViewController() = default;
    friend class ui::ViewController;

private:
    void askNewUserName();
    void editName();
    void presentCityPicker();
    void setRow(Row row, const std::string& value);

    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<ui::Button> logoutButton_;
    std::shared_ptr<QVDatePickerView> datePickerView_;
    // A new user's name was accepted by the server; until then row 0 asks for one again.
    bool newUserNameAccepted_ = false;
};
