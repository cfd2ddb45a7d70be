/*
 * Takes the device identifier once, at construction; body() then lays it out with the type and the
 * current field values.
 */
#include "net/QVAnalyticsAppPreferences.h"

#include "net/QVAccount.h"

QVAnalyticsAppPreferences::QVAnalyticsAppPreferences() : openUDID(QVAccount::sharedInstance().udid()) {}

fnd::Json QVAnalyticsAppPreferences::body() const {
    fnd::Json parameters = fnd::Json::object();
    parameters["openudid"] = openUDID;
    parameters["type"] = type;
    addSettingsTo(parameters);
    return parameters;
}
