#pragma once

#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <string>

class CoinItem;
class QVLabel;
namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

// A coin task row: the title over "+coins" in red, and at the right either the claim button
// ("领取", or "已领取" selected once claimed) or the progress "未完成(done/needed)".
class CoinInfoCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellIDcent";

    std::string className() const override { return "CoinInfoCell"; }
    void creatCellContentWithCoinItem(const CoinItem& item);
    // The claim button's tag becomes `tag` and a tap runs `action` for `target`; the target's
    // earlier action on a reused cell is replaced, as adding the same target and action again
    // adds nothing.
    void cellBtnAlipayAddEvent(std::function<void(ui::Control&)> action, const std::shared_ptr<const void>& target, long tag);
    void layoutSubviews() override;

    std::shared_ptr<QVLabel> cellTitle;
    std::shared_ptr<ui::Label> cellCoinNum;
    std::shared_ptr<ui::Label> cellProgress;
    std::shared_ptr<ui::Button> cellAlipayBtn;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    CoinInfoCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
