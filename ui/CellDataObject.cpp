/*
 * Builds a cell model in two steps: a default-constructed object first, then initWithText, which
 * fills in text and selection.
 */
#include "ui/CellDataObject.h"

std::shared_ptr<CellDataObject> CellDataObject::create(std::string text, bool isSelected) {
    std::shared_ptr<CellDataObject> object(new CellDataObject());
    object->initWithText(std::move(text), isSelected);
    return object;
}

void CellDataObject::initWithText(std::string text, bool isSelected) {
    cellText = std::move(text);
    cellSelected = isSelected;
}
