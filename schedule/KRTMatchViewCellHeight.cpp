/*
 * Computes the row height from the match's texts without creating a view, so the font sizes and
 * column widths here have to stay in step with createUI and layoutSubviews.
 */
#include "schedule/KRTMatchViewCell.h"
#include "schedule/MatchLinkInfo.h"

#include "platform/graphics/TextMeasurer.h"

#include <algorithm>
#include <cmath>

double KRTMatchViewCell::totalHeightOfTeamName(const std::string& name, double teamWidth) {
    const double nameHeight =
        gfx::TextMeasurer::current()->measure(name, gfx::Font::systemFont(14), teamWidth).size.height;
    // A name 17 high gives 72, which leaves 10 spare around the 62 that the logo block takes in
    // the layout.
    return nameHeight + iconSizeAddSpaceOfTopAndBottom() + 5;
}

double KRTMatchViewCell::centerTotalHeightWithMSTMatch(const MatchLinkInfo& match, double maxWidth) {
    const auto measurer = gfx::TextMeasurer::current();
    const double title = measurer->measure(match.show_title(), gfx::Font::systemFont(14), maxWidth).size.height;
    const double keywords = measurer->measure(match.infoKeywords, gfx::Font::systemFont(11), maxWidth).size.height;
    return title + 5 + 5 + keywords + 5;
}

double KRTMatchViewCell::configuretionGetHeightWithTableView(double width, const MatchLinkInfo& match) {
    const double teamWidth = width / 4;
    const double home = totalHeightOfTeamName(match.homeTeam(), teamWidth);
    const double visit = totalHeightOfTeamName(match.visitTeam(), teamWidth);
    // The 40 stands for the date or button width: at width 320 this leaves 320 - 2 * 120 = 80, the
    // layout's title column.
    const double middle = centerTotalHeightWithMSTMatch(match, width - 2 * (teamWidth + 40));
    return std::ceil(std::max({home, visit, middle}));
}
