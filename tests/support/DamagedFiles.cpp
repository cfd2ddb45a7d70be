/*
 * Plants files, folders and FIFOs that a reader of stored files should cope with, and makes deeply
 * nested JSON.
 */
#include "tests/support/DamagedFiles.h"

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

void plantBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<Damage> damagesOfAnyFormat() {
    return {
        {"a sparse terabyte",
         [](const std::filesystem::path& path) {
             // truncate() does not create a file, so an empty one comes first; 1 << 40 is
             // 1,099,511,627,776 bytes, more than a 32-bit int can hold.
             plantBytes(path, "");
             ::truncate(path.c_str(), off_t{1} << 40);
         }},
        {"a folder",
         [](const std::filesystem::path& path) { std::filesystem::create_directories(path / "inside"); }},
        {"a FIFO",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directories(path.parent_path());
             ::mkfifo(path.c_str(), 0600);
         }},
    };
}

// deepJson(3) gives "[[[]]]", which is balanced and therefore valid JSON.
std::string deepJson(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

}  // namespace qvtest
