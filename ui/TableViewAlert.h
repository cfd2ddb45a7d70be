#pragma once

#include <string>

namespace ui {
class TableView;
}

// A centred grey message in the table's background view: position 0 at the top (100 pt high),
// 1 in the vertical centre, 2 at the bottom (100 pt high).
void tableviewAlertWithText(ui::TableView& table, const std::string& text, int position);
