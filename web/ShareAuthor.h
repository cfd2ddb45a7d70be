#pragma once

#include <string>
#include <string_view>

// The microblog handle a shared item is credited to: the basketball account for items
// whose file name lies under "/nba/", the main account for everything else.
std::string shareAuthorForFileName(std::string_view filename);
// The two accounts as "@" and the name.
std::string shareAuthorMain();
std::string shareAuthorBasketball();
