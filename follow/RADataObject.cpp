/*
 * Builds shared nodes of a named tree: the factories taking children all end in the two-argument
 * constructor, and the one taking a flag makes a childless node and then marks it.
 */
#include "follow/RADataObject.h"

RADataObject::RADataObject(std::string name, std::vector<std::shared_ptr<RADataObject>> children)
    : name(std::move(name)), children(std::move(children)) {}

std::shared_ptr<RADataObject> RADataObject::initWithName(std::string name,
                                                         std::vector<std::shared_ptr<RADataObject>> children) {
    return std::make_shared<RADataObject>(std::move(name), std::move(children));
}

std::shared_ptr<RADataObject> RADataObject::dataObjectWithName(std::string name,
                                                               std::vector<std::shared_ptr<RADataObject>> children) {
    return initWithName(std::move(name), std::move(children));
}

// The second argument's type picks this overload: a bool lands here, a vector of children in the
// one above.
std::shared_ptr<RADataObject> RADataObject::initWithName(std::string name, bool isSelected) {
    auto object = std::make_shared<RADataObject>(std::move(name), std::vector<std::shared_ptr<RADataObject>>{});
    object->selected = isSelected;
    return object;
}
