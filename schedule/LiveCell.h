#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/ui/table/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
}  // namespace ui

// An older plain schedule row: the time on the left, the title (alone, or over a keyword line) in
// the middle, and on the right an alarm clock or an access mark ("直播"); a small "竞猜" mark.
class LiveCell : public ui::TableViewCell {
public:
    static std::shared_ptr<LiveCell> create(const std::string& reuseIdentifier);
    std::string className() const override { return "LiveCell"; }

    // Shows the access mark and hides the clock when `hiddenClock` is true, the reverse
    // otherwise; a given text becomes the mark's text.
    void updateAccessoryLabContentText(const std::optional<std::string>& text, bool hiddenClock);
    // Shows the title (its "<b>" marks removed) alone or over the keywords; with neither keywords
    // nor a signal the keyword line tells "暂无直播信息". An attributed title is shown as given.
    void updateTitleContentWithKeyWordStr(const std::string& keywords, const std::string& title,
                                          const std::optional<gfx::AttributedString>& attributedTitle,
                                          bool isNoneSignal, bool showImportant);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> cellTime;
    std::shared_ptr<ui::Label> cellTitle;
    std::shared_ptr<ui::Label> cellKeys;
    std::shared_ptr<ui::Label> cellTitleSingle;
    std::shared_ptr<ui::Button> cellClockBtn;
    std::shared_ptr<ui::Label> cellAccessAlertV;
    std::shared_ptr<ui::Label> cellGuess;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    LiveCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
