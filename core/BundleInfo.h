#pragma once

#include <string>

// Facts of the app's own bundle.

// The app's short version ("CFBundleShortVersionString").
std::string appShortVersion();
