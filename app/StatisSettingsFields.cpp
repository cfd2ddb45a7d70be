/*
 * Takes a snapshot of the user's settings for statistics and writes it into request parameters.
 * The constructor reads the shared settings once, so changes made later do not appear in an
 * existing object; addSettingsTo only copies the stored texts.
 */
#include "net/QVStatisSettingsFields.h"

#include "app/SettingValues.h"
#include "core/KRTOnlyCara.h"
#include "platform/ui/theme/ThemeManager.h"

namespace {

std::string plusOne(long long index) { return std::to_string(index + 1); }

}  // namespace

QVStatisSettingsFields::QVStatisSettingsFields() {
    const SettingValues& held = SettingValues::shared();
    favorite_sport = plusOne(KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelected());
    live_type = plusOne(held.quorvex);
    news_type = plusOne(held.news);
    recommend_type = plusOne(held.audio);
    match_ring = plusOne(held.bell);
    clock_remind = plusOne(held.notificationTime);
    score_display = plusOne(held.bifeng);
    headline_count = std::to_string(held.topline);
    secure_connect = plusOne(held.https);
    autorotation = plusOne(held.rotate);
    // Comes from the theme manager instead of SettingValues: "2" while the night theme is on,
    // otherwise "1".
    night_mode = plusOne(ui::ThemeManager::sharedManager().isNight() ? 1 : 0);
    img_display = plusOne(held.showImg);
    barrage = plusOne(held.danmuType ? 1 : 0);
}

// Replaces these thirteen keys if they are present and leaves other entries alone. The values go
// in as text, not as numbers.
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
