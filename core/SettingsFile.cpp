#include "core/SettingsFile.h"

#include "core/Common.h"
#include "core/UnreadableFile.h"
#include "platform/foundation/Json.h"

fnd::Json SettingsFile::read() { return readDictionaryOrSetAside(kFileName).value_or(fnd::Json::object()); }

bool SettingsFile::setValue(const std::string& suffix, const fnd::Json& value, Missing missing) {
    return setValues(fnd::Json{{suffix, value}}, missing);
}

bool SettingsFile::setValues(const fnd::Json& values, Missing missing) {
    // An unreadable file is kept aside first: the write would lose the settings it still holds.
    auto settings = readDictionaryOrSetAside(kFileName);
    if (!settings) return false;
    if (missing == Missing::Skip && !Common::plistFileExitAtPath(kFileName)) return false;
    for (const auto& [suffix, value] : values.items()) (*settings)[key(suffix)] = value;
    return Common::plistWriteDicToFile(*settings, kFileName);
}
