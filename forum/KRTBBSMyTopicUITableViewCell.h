#pragma once

#include "forum/KRTBBSTopicModel.h"
#include "forum/KRTBBSUserRecords.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <optional>

namespace ui {
class TableView;
class View;
}  // namespace ui
class QVLabel;

// A row of the user's topics or favourites: the board line ("在%@发帖：" or "%@ 在 %@ 发帖",
// the board in blue), the topic's title, the reply count ("跟帖：%@", the count in red), the
// forum time, and a 15-point gap under it.
class KRTBBSMyTopicUITableViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "KRTBBSMyTopicUITableViewCell";

    void setBbsTopicModel(const KRTBBSTopicModel& model);
    void setBbsFavoriteModel(const KRTBBSFavoriteModel& model);
    const std::optional<KRTBBSTopicModel>& bbsTopicModel() const { return bbsTopicModel_; }
    const std::optional<KRTBBSFavoriteModel>& bbsFavoriteModel() const { return bbsFavoriteModel_; }
    static double _configuretionTopicHeightWithTableView(const ui::TableView& tableView, const KRTBBSTopicModel& model);
    static double _configuretionFavoriteHeightWithTableView(const ui::TableView& tableView,
                                                            const KRTBBSFavoriteModel& model);

    const std::shared_ptr<QVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<QVLabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<QVLabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<QVLabel>& gengtieLabel() const { return gengtieLabel_; }

    void layoutSubviews() override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    KRTBBSMyTopicUITableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    void fill(const std::string& boardLine, const std::string& board, const std::string& title,
              const std::string& dateline, const std::string& replies);

    std::optional<KRTBBSTopicModel> bbsTopicModel_;
    std::optional<KRTBBSFavoriteModel> bbsFavoriteModel_;
    std::shared_ptr<QVLabel> titleLabel_;
    std::shared_ptr<QVLabel> contentLabel_;
    std::shared_ptr<QVLabel> timeLabel_;
    std::shared_ptr<QVLabel> gengtieLabel_;
    std::shared_ptr<ui::View> splitView_;
};
