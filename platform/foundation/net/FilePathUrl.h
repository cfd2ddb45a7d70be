#pragma once

#include <filesystem>
#include <string>

namespace fnd {

// The "file://" URL text of an absolute local path, with every byte that a URL path may not hold
// as it is (a space, "%", "#", "?", a non-ASCII character) percent-encoded, so that the URL
// parser takes it and decoding gives the path back. A folder's path given with a trailing "/"
// keeps it, as a base for relative addresses needs.
std::string filePathUrl(const std::filesystem::path& path);

}  // namespace fnd
