#pragma once

#include <string>

// A city of the picker's search: its name and its pinyin ("北京", "Bei Jing").
struct CityModel {
    std::string name;
    std::string pinYinName;
};
