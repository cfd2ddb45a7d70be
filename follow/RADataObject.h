#pragma once

#include <memory>
#include <string>
#include <vector>

// A node of a tree of named entries (a team or a group of teams) with a selection mark.
class RADataObject {
public:
    RADataObject() = default;
    RADataObject(std::string name, std::vector<std::shared_ptr<RADataObject>> children);

    static std::shared_ptr<RADataObject> initWithName(std::string name,
                                                      std::vector<std::shared_ptr<RADataObject>> children);
    static std::shared_ptr<RADataObject> dataObjectWithName(std::string name,
                                                            std::vector<std::shared_ptr<RADataObject>> children);
    // A leaf with the mark.
    static std::shared_ptr<RADataObject> initWithName(std::string name, bool isSelected);

    std::string name;
    std::vector<std::shared_ptr<RADataObject>> children;
    std::string teamType;
    bool selected = false;
    std::string parentName;
    bool allTeamSelect = false;
};
