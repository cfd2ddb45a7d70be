/*
 * Builds a ranking row as labels side by side and stores each label in the fields through which
 * the data source writes its text. The type number selects the columns and the matching field
 * setter, and the label's tag, its column position, links the two. Reordering columns in
 * columnsOfLayout therefore requires the same change in the setter's cases.
 */
#include "stats/JiFengCell.h"

#include "core/AppConfig.h"
#include "platform/ui/controls/Label.h"

void JiFengCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, reuseIdentifier);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
}

// The weights of each layout add up to 10, so its columns fill the row exactly; for layout 1 that
// is 1 + 3 + 1.5 + 2 + 1 + 1.5. An unknown type yields no columns and a cell without labels.
std::vector<JiFengCell::Column> JiFengCell::columnsOfLayout(long type) {
    switch (type) {
    case 0: return {{"排名", 1}, {"球队", 2}, {"胜", 1}, {"负", 1}, {"胜率", 2}, {"胜差", 1}, {"近况", 2}};
    case 1: return {{"排名", 1}, {"球员", 3}, {"得分", 1.5}, {"命中率", 2}, {"场次", 1}, {"时间", 1.5}};
    case 2: return {{"排名", 1}, {"球队", 3}, {"场次", 3}, {"积分", 1.5}, {"净胜球", 1.5}};
    default: return {};
    }
}

void JiFengCell::addCellSubViewsWithTpye(long type) { addCellSubViewsWithTitlesArr(columnsOfLayout(type), type); }

// Call once per cell, after its frame is set: existing labels are not removed, so a second call
// would stack another set on top and redirect the fields to it.
void JiFengCell::addCellSubViewsWithTitlesArr(const std::vector<Column>& titles, long type) {
    const gfx::Size size = frame().size;
    double x = 0;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        const auto& [title, weight] = titles[index];
        // One weight unit is a tenth of the row: at width 320 a weight of 1.5 gives 48, and the
        // next column starts 48 further right.
        const double width = size.width * 0.1 * weight;
        auto label = ui::Label::create({x, 0, width, size.height});
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        label->setFont(AppConfig::fontCustomWithSize(13));
        label->setAdjustsFontSizeToFitWidth(true);
        label->setText(title);
        // The setters below read the tag, so it must be set before the switch.
        label->setTag(static_cast<long>(index));
        label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        addSubview(label);
        x += width;
        switch (type) {
        case 0: setCellNBAWestAndEastElementAim(label); break;
        case 1: setCellNBASkillElementAim(label); break;
        case 2: setCellFootballElementAim(label); break;
        default: break;
        }
    }
}

void JiFengCell::setCellNBAWestAndEastElementAim(const std::shared_ptr<ui::Label>& label) {
    switch (label->tag()) {
    case 0: cellPaiMing = label; break;
    case 1: cellTeam = label; break;
    case 2: cellWin = label; break;
    case 3: cellLost = label; break;
    case 4: cellWining = label; break;
    case 5: cellShengCha = label; break;
    case 6: cellJinKuang = label; break;
    default: break;
    }
}

void JiFengCell::setCellNBASkillElementAim(const std::shared_ptr<ui::Label>& label) {
    switch (label->tag()) {
    case 0: cellPaiMing = label; break;
    case 1: cellName = label; break;
    case 2: cellAverage = label; break;
    case 3:
        // Both fields point to the same label, so a text set through one replaces the other's.
        cellTotal = label;
        cellShooting = label;
        break;
    case 4: cellCount = label; break;
    case 5: cellTime = label; break;
    default: break;
    }
}

// Fields sharing a case are one label under two names, so a row should fill only one of each pair.
// The order goes to cellTeamOrder, leaving cellPaiMing null in this layout.
void JiFengCell::setCellFootballElementAim(const std::shared_ptr<ui::Label>& label) {
    switch (label->tag()) {
    case 0: cellTeamOrder = label; break;
    case 1:
        cellTeamCN = label;
        cellPlayerName = label;
        break;
    case 2:
        cellCount = label;
        cellTeamName = label;
        break;
    case 3:
        cellScore = label;
        cellTotal = label;
        break;
    case 4:
        cellTrueGoal = label;
        cellDianQiu = label;
        break;
    default: break;
    }
}
