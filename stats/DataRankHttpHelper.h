#pragma once

#include <functional>
#include <memory>
#include <string>

class ZDataRankModule;

// The ranking menu of the older ranking screen ("%@/json/paihang/api/" on the main content domain).
class DataRankHttpHelper {
public:
    // The block receives the menu, or none for a reply that is not an object.
    static void fetchDataRankWithResultBlock(std::function<void(std::shared_ptr<ZDataRankModule>)> block);
    static std::string menuURL();
};
