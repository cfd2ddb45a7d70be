/*
 * Takes the snapshot in the constructor, so later changes of the settings do not reach it;
 * addSettingsTo only copies the stored texts.
 */
#include "net/QVStatisSettingsFields.h"

#include "core/KRTOnlyCara.h"
#include "core/SharedServices.h"
#include "platform/ui/theme/ThemeManager.h"

namespace {

// Shifts a zero-based index to the one-based text that is sent: 0 gives "1".
std::string plusOne(long long index) { return std::to_string(index + 1); }

}  // namespace

QVStatisSettingsFields::QVStatisSettingsFields() {
    favorite_sport = plusOne(KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelected());
    // Day is sent as "1" and night as "2".
    night_mode = plusOne(ui::ThemeManager::sharedManager().isNight() ? 1 : 0);
    // Runs last and gets the whole object, so it can also overwrite the two fields above. When no
    // reader is set, the other eleven stay empty and are still added as empty texts.
    if (const auto& readShellSettings = SharedServices::shared().readShellSettings) readShellSettings(*this);
}

void QVStatisSettingsFields::addSettingsTo(fnd::Json& parameters) const {
    parameters["favorite_sport"] = favorite_sport;
    parameters["live_type"] = live_type;
    parameters["news_type"] = news_type;
    parameters["recommend_type"] = recommend_type;
    parameters["match_ring"] = match_ring;
    parameters["clock_remind"] = clock_remind;
    parameters["score_display"] = score_display;
    parameters["headline_count"] = headline_count;
    parameters["secure_connect"] = secure_connect;
    parameters["autorotation"] = autorotation;
    parameters["night_mode"] = night_mode;
    parameters["img_display"] = img_display;
    parameters["barrage"] = barrage;
}
