#include "core/BundleInfo.h"

namespace {

constexpr const char* kShortVersion = "1.0.0";

}  // namespace

std::string appShortVersion() { return kShortVersion; }
