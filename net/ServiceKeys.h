#pragma once

#include <string>

// Built-in service values (salts, keys, application ids, fallback addresses) read from
// resources/service-keys.json, with resources overridden entry by entry by a file of the same
// name in the app folder's Library. Values are never written to the console. Each file is read
// once, and again only when it changes on disk (the override may be written at any time).
class ServiceKeys {
public:
    // The text of an entry; `fallback` when neither file holds it as text or number.
    static std::string value(const std::string& name, const std::string& fallback = "");
    // A number entry; `fallback` when absent or not a number.
    static double number(const std::string& name, double fallback);
};
