#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qvtest {

// Ways a stored file is found damaged whatever its format: each plants its item at a path, making
// the folder above it.
struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
};

// A sparse file of a terabyte, a folder and a FIFO without a writer in the file's place.
std::vector<Damage> damagesOfAnyFormat();

// Plants `bytes` at `path`, making the folder above it.
void plantBytes(const std::filesystem::path& path, const std::string& bytes);

// JSON text nesting `levels` lists inside each other.
std::string deepJson(int levels);

}  // namespace qvtest
