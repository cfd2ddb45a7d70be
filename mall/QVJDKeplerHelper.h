#pragma once

// The second shopping kit.
class QVJDKeplerHelper {
public:
    QVJDKeplerHelper() = delete;
    // Starts the kit's initialisation with its key and secret (settings); not awaited.
    static void registerJDKepler();
};
