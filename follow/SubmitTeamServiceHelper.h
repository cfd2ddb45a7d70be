#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>

// Uploads the followed groups and teams to the follow server as one signed form POST.
class SubmitTeamServiceHelper {
public:
    SubmitTeamServiceHelper() = delete;

    // Uploads unless an upload was accepted on this installation. Asked before the followed
    // teams are known (no catalogue load has finished yet), the upload is held by the store and
    // sent when the load finishes.
    static void firstTimeSubmitTeamsToService();
    // Builds and sends the upload of the store's current choice.
    static void submitTeamsToService();

    // {"checkedGroups": [...], "chekedTeams": [...]} of the store's followed items.
    static fnd::Json uploadData();
    // The lower-case hex MD5 of udid + signing value + time.
    static std::string signWithUdid(const std::string& udid, const std::string& time);

    static constexpr const char* kUploadFlagKey = "UPLOAD_TEAM_LOCAL_KEY";
    static constexpr const char* kSigningKeyName = "followTeamsSignKey";
};
