#pragma once

#include "platform/ui/table/TableViewCell.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class BannerItem;

// The older list row of an older ad entry: a text entry (icon and title) or a picture entry,
// with a "下载" / "打开" button. No list of the program creates one.
class BannerCell : public ui::TableViewCell {
public:
    using ClickBlock = std::function<void(const std::shared_ptr<BannerItem>& item, bool notSelected)>;

    std::shared_ptr<ui::ImageView> cellIcon;
    std::shared_ptr<ui::ImageView> cellImageV;
    std::shared_ptr<ui::Label> cellTitle;
    std::shared_ptr<ui::Button> cellBtnState;
    std::shared_ptr<ui::Button> cellClose;
    std::shared_ptr<BannerItem> cellItem;
    ClickBlock clickBlcok;

    void creatCellContentViewWith(const std::shared_ptr<BannerItem>& item, ClickBlock block);
    void btnCloseEvent();

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    BannerCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
