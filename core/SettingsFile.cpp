#include "core/SettingsFile.h"

#include "core/Common.h"
#include "platform/foundation/Json.h"

fnd::Json SettingsFile::read() {
    auto settings = Common::plistReadDicFormFile(kFileName).value_or(fnd::Json::object());
    return settings.is_object() ? settings : fnd::Json::object();
}

bool SettingsFile::setValue(const std::string& suffix, const fnd::Json& value, Missing missing) {
    return setValues(fnd::Json{{suffix, value}}, missing);
}

bool SettingsFile::setValues(const fnd::Json& values, Missing missing) {
    const auto stored = Common::plistReadDicFormFile(kFileName);
    const bool present = stored && stored->is_object();
    if (!present && missing == Missing::Skip) return false;
    fnd::Json settings = present ? *stored : fnd::Json::object();
    for (const auto& [suffix, value] : values.items()) settings[key(suffix)] = value;
    return Common::plistWriteDicToFile(settings, kFileName);
}
