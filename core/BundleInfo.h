#pragma once

#include <string>

// Facts of the app's own bundle.

// The app's short version ("CFBundleShortVersionString").
std::string appShortVersion();
// The app's build version ("CFBundleVersion").
std::string appBuildVersion();
