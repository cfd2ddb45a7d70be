#pragma once

#include "platform/ui/controller/TableViewController.h"

#include <memory>

// The base of table-only screens: separators "SEPERATE", background "TABLEBG", no empty rows.
class QVTableViewController : public ui::TableViewController {
public:
    void viewDidLoad() override;
    void fitDisplayMode();

protected:
    QVTableViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;
};
