/*
 * Keeps the settings in one property list: a change reads the whole file, replaces the given keys
 * and writes everything back, so other entries survive.
 */
#include "app/SettingsFile.h"

#include "core/Common.h"
#include "platform/foundation/Json.h"

fnd::Json SettingsFile::read() {
    auto settings = Common::plistReadDicFormFile(kFileName).value_or(fnd::Json::object());
    // Callers can then look up keys without checking the type.
    return settings.is_object() ? settings : fnd::Json::object();
}

bool SettingsFile::setValue(const std::string& suffix, const fnd::Json& value) {
    return setValues(fnd::Json{{suffix, value}});
}

bool SettingsFile::setValues(const fnd::Json& values) {
    fnd::Json settings = read();
    for (const auto& [suffix, value] : values.items()) settings[key(suffix)] = value;
    return Common::plistWriteDicToFile(settings, kFileName);
}
