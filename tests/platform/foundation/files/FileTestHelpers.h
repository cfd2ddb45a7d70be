#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qvtest {

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// "" for a missing file. Read whole at once: a character at a time is slow for large files.
inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace qvtest
