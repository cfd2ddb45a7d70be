#pragma once

// The script engine's syntax check: compiles a script without running it, in a heap of its own.
#include <optional>
#include <string>

namespace ui::script {

// The engine's message when `source` does not compile as a script; none when it does.
std::optional<std::string> scriptSyntaxError(const std::string& source);

}  // namespace ui::script
