/*
 * Shows a table of platforms, each with a switch that grants or removes an authorisation.
 * viewDidLoad builds one record per row, and the cell method turns a record into a switch whose
 * tag carries the platform code. That tag is what later steps use to choose between the share
 * service and the shopping login. A changed switch goes through onSwitchOauth, which either
 * authorises at once or asks first and continues in the action sheet callback. Results end in a
 * toast and, on most paths, a table reload that reads the real state again.
 */
#include "web/UMSocialLoginViewController.h"

#include "mall/QVALiTradeHelper.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/ShareService.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Switch.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"
#include "ui/ToastExtensions.h"

namespace {

constexpr const char* kAuthCellIdentifier = "UMSocialLoginCell";
// Keeps platform code 0 away from tag 0, the default tag of a view, which a search by tag would
// match on the wrong view. The codes 6, 15, 18, 4 and 0 become the tags 16, 25, 28, 14 and 10, all
// clear of 888.
constexpr long kAuthSwitchTagOffset = 10;
constexpr const char* kAuthorizedText = "已授权";
constexpr const char* kUnauthorizedText = "尚未授权";

}  // namespace

fnd::Json UMSocialLoginViewController::dictWithPlatformName(long platform) {
    const char* name = nullptr;
    switch (platform) {
    case 0: name = "新浪"; break;
    case 1: name = "微信"; break;
    case 4: name = "QQ"; break;
    case 6: name = "腾讯微博"; break;
    case 13: name = "短信"; break;
    case 14: name = "邮件"; break;
    case 15: name = "人人"; break;
    case 16: name = "Facebook"; break;
    case 17: name = "Twitter"; break;
    case 18: name = "豆瓣"; break;
    case 22: name = "Linkedin"; break;
    // An unknown code returns here, so the name is set whenever the record below is built.
    default: return fnd::Json::object();
    }
    return {{"name", name}, {"image", kit::ShareService::iconName(static_cast<int>(platform))}};
}

void UMSocialLoginViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    setTitle("授权管理");
    platformInfoArray_ = fnd::Json::array();
    // The order of the codes is the order of the rows. A code that dictWithPlatformName doesn't
    // know would still add a row, without name or image.
    for (const long code : {6L, 15L, 18L, 4L, 0L}) {
        auto record = dictWithPlatformName(code);
        record["platform"] = code;
        platformInfoArray_.push_back(record);
    }
    // The missing "platform" key is what marks this record as the shopping row in the cell method,
    // so it must not be given one.
    platformInfoArray_.push_back({{"name", "淘宝"}, {"image", "taobao"}});
    snsTableView_ = QVTableView::create(view()->frame());
    const auto self = sharedAs<UMSocialLoginViewController>();
    snsTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    snsTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    snsTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                                       ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                       ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    view()->addSubview(snsTableView_);
}

long UMSocialLoginViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(platformInfoArray_.size());
}

std::shared_ptr<ui::TableViewCell> UMSocialLoginViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kAuthCellIdentifier);
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Value1, kAuthCellIdentifier);
    const auto& record = platformInfoArray_[static_cast<std::size_t>(indexPath.row)];
    const bool shopping = !record.contains("platform");
    const long tag = shopping ? kShoppingSwitchTag : record["platform"].get<long>() + kAuthSwitchTagOffset;
    // A dequeued cell may already hold the switch with this row's tag; it is then kept, and no
    // second handler is added to it.
    auto switcher = std::dynamic_pointer_cast<ui::Switch>(cell->viewWithTag(tag));
    if (!switcher) {
        switcher = ui::Switch::create({0, 10, 40, 20});
        switcher->setTag(tag);
        cell->addSubview(switcher);
        const std::weak_ptr<UMSocialLoginViewController> weak = sharedAs<UMSocialLoginViewController>();
        // The switch owns this handler, so capturing it strongly would make it keep itself alive.
        const std::weak_ptr<ui::Switch> weakSwitch = switcher;
        switcher->addTarget(
            weak,
            [weak, weakSwitch] {
                const auto self = weak.lock();
                const auto changed = weakSwitch.lock();
                if (self && changed) self->onSwitchOauth(changed);
            },
            ui::ControlEvent::ValueChanged);
    }
    // Set on each pass, so the switch follows the table's width: in a table 320 wide its centre
    // lies at 280.
    switcher->setCenter({tableView.frame().size.width - 40, switcher->center().y});
    bool on = false;
    std::string status;
    // State is read afresh whenever a cell is built, which is why reloadData is enough to put a
    // switch back in line with the real login. The shopping row shows the user name when there is
    // one and the plain text otherwise.
    if (shopping) {
        on = QVALiTradeHelper::isLogin();
        const std::string name = QVALiTradeHelper::userName();
        status = on ? (name.empty() ? kAuthorizedText : name) : kUnauthorizedText;
    } else {
        on = kit::ShareService::shared().isAuthorized(static_cast<int>(tag - kAuthSwitchTagOffset));
        status = on ? kAuthorizedText : kUnauthorizedText;
    }
    switcher->setOn(on);
    cell->textLabel()->setText(status);
    cell->textLabel()->setBackgroundColor(gfx::Color::clear());
    cell->imageView()->setImage(gfx::ImageLibrary::shared().imageNamed(record.value("image", "")));
    return cell;
}

// Tapping a row only clears its highlight; authorisation changes through the switch alone.
void UMSocialLoginViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
}

void UMSocialLoginViewController::showScreenToast(const std::string& text) { showToast(*this, fnd::Json(text)); }

void UMSocialLoginViewController::onSwitchOauth(const std::shared_ptr<ui::Switch>& switcher) {
    // The action sheet callback receives just a button index, so the switch it is about has to be
    // remembered here.
    changeSwitcher_ = switcher;
    if (switcher->isOn()) {
        authorize(switcher->tag());
        return;
    }
    // The switch already shows off while the question is open; the callback turns it back on if
    // the user declines.
    auto sheet = ui::ActionSheet::create("", std::static_pointer_cast<ui::ActionSheetDelegate>(
                                                 sharedAs<UMSocialLoginViewController>()),
                                         "取消", "解除授权");
    const auto navigation = navigationController();
    sheet->showInView(navigation ? navigation->view() : view());
}

void UMSocialLoginViewController::authorize(long tag) {
    const std::weak_ptr<UMSocialLoginViewController> weak = sharedAs<UMSocialLoginViewController>();
    // Captured apart from the field, which another switch may replace before the answer arrives; a
    // failure then still turns off the switch that started this request.
    const std::weak_ptr<ui::Switch> switcher = changeSwitcher_;
    const auto fail = [weak, switcher] {
        if (const auto changed = switcher.lock()) changed->setOn(false, true);
        if (const auto self = weak.lock()) self->showScreenToast("授权失败");
    };
    if (tag == kShoppingSwitchTag) {
        QVALiTradeHelper::loginFromViewController(sharedAs<UMSocialLoginViewController>(), [weak, fail](bool success) {
            const auto self = weak.lock();
            if (!self) return;
            if (!success) {
                fail();
                return;
            }
            self->snsTableView_->reloadData();
            self->showScreenToast("授权成功");
        });
        return;
    }
    kit::ShareService::shared().authorize(
        static_cast<int>(tag - kAuthSwitchTagOffset), sharedAs<UMSocialLoginViewController>(),
        [weak, fail](const kit::ShareResult& result, const std::optional<fnd::Error>& error) {
            const auto self = weak.lock();
            if (!self) return;
            self->snsTableView_->reloadData();
            // A missing error isn't enough: the result must also be an authorisation response.
            // Otherwise the switch goes off again, after the reload, and the failure toast
            // appears.
            if (!error && result.kind == kit::ShareResult::Kind::AuthResponse) {
                self->showScreenToast("授权成功");
            } else {
                fail();
            }
        });
}

void UMSocialLoginViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, long buttonIndex) {
    if (!changeSwitcher_) return;
    // Button 0 confirms the removal. Any other index counts as declining, so the switch returns to
    // on and the authorisation stays.
    if (buttonIndex != 0) {
        changeSwitcher_->setOn(true, true);
        return;
    }
    removeAuthorization(changeSwitcher_->tag());
}

void UMSocialLoginViewController::removeAuthorization(long tag) {
    const std::weak_ptr<UMSocialLoginViewController> weak = sharedAs<UMSocialLoginViewController>();
    if (tag == kShoppingSwitchTag) {
        QVALiTradeHelper::logout();
        // The logout call takes no completion here, so the table is read again and the toast shown
        // after a fixed second.
        fnd::RunLoop::main().postAfter(1, [weak] {
            const auto self = weak.lock();
            if (!self) return;
            self->snsTableView_->reloadData();
            self->showScreenToast("取消授权成功");
        });
        return;
    }
    kit::ShareService::shared().cancelAuthorization(
        static_cast<int>(tag - kAuthSwitchTagOffset), [weak](const kit::ShareResult&, const std::optional<fnd::Error>& error) {
            const auto self = weak.lock();
            if (!self) return;
            // The toast needs success, but the reload runs either way: after an error the switch
            // returns to the state the service still reports.
            if (!error) self->showScreenToast("取消授权成功");
            self->snsTableView_->reloadData();
        });
}
