#pragma once

#include "news/KRTSpecialPageModel.h"
#include "platform/foundation/Error.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVTableView;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A special topic ("专题"): a 16:9 header picture with the topic's round logo and title, then
// the topic's items as list rows. A row opens its item by kind; the bar button shares the topic.
class KRTSpecialViewController : public SettingBaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::AlertViewDelegate {
public:
    static constexpr double kRowHeight = 94;
    static constexpr double kLogoSize = 50;
    // Who the topic is shared from.
    static constexpr const char* kShareAuthor = "@Quorvex体育";

    ~KRTSpecialViewController() override;
    std::string className() const override { return "KRTSpecialViewController"; }

    const std::optional<std::string>& topicID() const { return topicID_; }
    void setTopicID(const std::optional<std::string>& topicID) { topicID_ = topicID; }
    // The topic file's path below the main content domain; sets `topicID` (the file's name
    // without ".json") when it is not set yet.
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(const std::optional<std::string>& url);

    void viewDidLoad() override;
    void loadBack();
    void fetchSpecialData();
    void setSpecialPageModel(const KRTSpecialPageModel& model);
    void reloadTableView();
    void requestFailWithError(const std::optional<fnd::Error>& error);
    void rotateAction();
    void shareEvent();

    // The topic file's address, the topic's web page (share) and the page's statistics address.
    std::string topicFileURL() const;
    std::string topicWebURL() const;
    std::string statisticsURL() const;

    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    using ui::AlertViewDelegate::responds;

    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::ImageView> roundImgView;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<QVTableView> tableView;
    std::vector<KRTSpecialItem> mArrayData;
    KRTSpecialPageModel specialPageModel;

protected:
    KRTSpecialViewController() = default;
    friend class ui::ViewController;

private:
    void buildHeader();
    void layoutHeader();
    void showFailureOverlay(const std::string& text, const std::string& subText);
    void openItem(const KRTSpecialItem& item);

    std::optional<std::string> topicID_;
    std::optional<std::string> url_;
};
