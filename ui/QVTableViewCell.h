#pragma once

#include "platform/ui/table/TableViewCell.h"

#include <memory>
#include <string>

// The base of list rows: backgrounds, texts and tint bound to the day/night colour table; no
// selection highlight under the night theme.
class QVTableViewCell : public ui::TableViewCell {
public:
    template <class T = QVTableViewCell>
    static std::shared_ptr<T> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::TableViewCell::create<T>(style, reuseIdentifier);
    }
    ~QVTableViewCell() override;

    void awakeFromNib();
    // Binds the colours, then observes theme changes (once more per call) and applies changeMode.
    void fitDisplayMode();
    // Selection style none under "NIGHT", the default style otherwise.
    void changeMode();

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
