#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// The folder of forum picture copies kept under a byte budget: each copy is stored as the bytes
// its server sent, and the oldest copies make room for a new one.
namespace forum_pictures {

// The most bytes the copies together may take.
inline constexpr std::uintmax_t kCopyFolderBudget = std::uintmax_t{200} << 20;

// True for a copy's file name: 32 lower-case hex digits (other files of the folder are not
// copies and are never counted or removed).
bool isCopyName(const std::filesystem::path& name);

// Writes `bytes` (atomically) to `copy`, stamped with the clock's time, after removing the
// oldest other copies of its folder until all of them, the new one included, take at most
// `budget` bytes. Bytes larger than the budget are not stored. False when nothing was stored.
bool storeCopy(const std::filesystem::path& copy, std::string_view bytes, std::uintmax_t budget = kCopyFolderBudget);

}  // namespace forum_pictures
