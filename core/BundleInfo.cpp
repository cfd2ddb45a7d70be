/*
 * Answers the app's two version texts from constants compiled into the program.
 */
#include "core/BundleInfo.h"

namespace {

constexpr const char* kShortVersion = "1.0.0";
constexpr const char* kBuildVersion = "100";

}  // namespace

std::string appShortVersion() { return kShortVersion; }
std::string appBuildVersion() { return kBuildVersion; }
