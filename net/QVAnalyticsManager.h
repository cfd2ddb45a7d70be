#pragma once

#include "platform/foundation/Json.h"

#include <string>

// The promise path of the statistics upload: events of the newer screens. Fire and forget.
class QVAnalyticsManager {
public:
    static void logWithName(const std::string& name);
    static void logWithName(const std::string& name, const std::string& url);
    // A null name, URL or match id is left out of the event.
    static void logWithName(const fnd::Json& name, const fnd::Json& url, const fnd::Json& matchId);
    // Sends the settings snapshot; the answer is not looked at.
    static void logPreferences();
};
