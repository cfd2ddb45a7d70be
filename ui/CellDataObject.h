#pragma once

#include <memory>
#include <string>

// The model of one selectable text cell: its text and whether it is selected.
class CellDataObject {
public:
    static std::shared_ptr<CellDataObject> create(std::string text = {}, bool isSelected = false);
    virtual ~CellDataObject() = default;

    bool cellSelected = false;
    std::string cellText;

protected:
    CellDataObject() = default;
    virtual void initWithText(std::string text, bool isSelected);
};
