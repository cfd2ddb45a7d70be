#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui
struct LiveOverMatchObj;

// The row of a finished match: the two logos and names, the final score (or the title while no
// score is known) and the highlight and replay marks.
class QVMatchOverOppositeTableViewCell : public QVTableViewCell {
public:
    static std::shared_ptr<QVMatchOverOppositeTableViewCell> create(const std::string& reuseIdentifier);

    void setLiveOverMatchObj(const std::shared_ptr<LiveOverMatchObj>& match);
    const std::shared_ptr<LiveOverMatchObj>& liveOverMatchObj() const { return match_; }
    void layoutSubviews() override;

    std::weak_ptr<ui::ImageView> hostIconImageView;
    std::weak_ptr<ui::ImageView> visitIconImageView;
    std::weak_ptr<ui::Label> hostNameLabel;
    std::weak_ptr<ui::Label> visitNameLabel;
    std::weak_ptr<ui::Label> scoreLabel;
    // The score label's height and the marks' vertical offset (the layout constants).
    double titleHeight = 0;
    std::weak_ptr<ui::View> jijin;
    std::weak_ptr<ui::View> reply;
    double viewLayoutCentY = 21;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVMatchOverOppositeTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::shared_ptr<LiveOverMatchObj> match_;
};
