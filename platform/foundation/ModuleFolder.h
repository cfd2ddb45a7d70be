#pragma once

namespace fnd {

// The folder that holds the modules the program loads on first use (the build writes it in).
const char* moduleFolder();

}  // namespace fnd
