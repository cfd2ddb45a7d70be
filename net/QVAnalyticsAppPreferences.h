#pragma once

#include "net/QVStatisSettingsFields.h"

#include <string>

// The settings snapshot of the promise path, filled with the current settings.
class QVAnalyticsAppPreferences : public QVStatisSettingsFields {
public:
    QVAnalyticsAppPreferences();

    std::string openUDID;
    std::string type = "2";

    // openudid, type, then the thirteen settings.
    fnd::Json body() const;
};
