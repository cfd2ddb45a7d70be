#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>

// The settings property list "com.quorvex.client.setting" in the documents folder. Every key
// is "com.quorvex.client." followed by a suffix; values are decimal text, except
// "rotateSetting" (a boolean) and "night" ("%f" text). Writers read the whole file, change
// their keys and write it back, so the other keys are kept.
class SettingsFile {
public:
    static constexpr const char* kFileName = "com.quorvex.client.setting";
    static constexpr const char* kKeyPrefix = "com.quorvex.client.";

    static std::string key(const std::string& suffix) { return kKeyPrefix + suffix; }
    // The file's dictionary; an empty one when the file is missing or cannot be read as a
    // dictionary, which is then moved aside ("….unreadable", as the other stored files).
    static fnd::Json read();
    // Whether a write may make the file: start-up writes it first, and a choice made before
    // then (the team chooser's news page) only changes the process's value.
    enum class Missing { Create, Skip };

    // Read, set one key, write back. An unreadable file is moved aside first and the settings
    // start empty (Missing::Skip then writes nothing). False when the file could not be written,
    // was missing with Missing::Skip, or was unreadable and could not be moved aside.
    static bool setValue(const std::string& suffix, const fnd::Json& value, Missing missing = Missing::Create);
    // The same for several keys in one write (`values`: suffix -> value).
    static bool setValues(const fnd::Json& values, Missing missing = Missing::Create);
};
