#pragma once

#include <string>
#include <string_view>

// Paths of the app's folders as texts.

// The app's Documents and Caches folders.
std::string documentFolder();
std::string cachesFolder();
// "<folder>/<name>", created with any missing intermediate folders when it is not there yet
// (a failure to create it is ignored); the path is answered either way.
std::string createSubFolder(std::string_view folder, std::string_view name);
