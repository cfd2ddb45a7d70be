#pragma once

#include <string>

// The second shopping kit.
class QVJDKeplerHelper {
public:
    QVJDKeplerHelper() = delete;
    // Starts the kit's initialisation with its key and secret (settings); not awaited.
    static void registerJDKepler();
    // A URL returning from the kit's app; true when the kit took it.
    static bool handleOpenURL(const std::string& url);
};
