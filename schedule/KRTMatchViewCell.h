#pragma once

#include "ui/QVTableViewCell.h"

#include <string>

class MatchLinkInfo;

// The match row of the home schedule's match pages. Its height for an entry and a table width
// is computed once per entry when the home list builds its lists.
class KRTMatchViewCell : public QVTableViewCell {
public:
    // The row height: the taller of the two team columns (name at a quarter of the width, plus
    // the logo block) and the middle column (title and keywords), rounded up. Safe off the main
    // thread: it only measures text.
    static double configuretionGetHeightWithTableView(double width, const MatchLinkInfo& match);
    static double totalHeightOfTeamName(const std::string& name, double teamWidth);
    static double centerTotalHeightWithMSTMatch(const MatchLinkInfo& match, double maxWidth);
    static double iconSizeAddSpaceOfTopAndBottom() { return 50; }
};
