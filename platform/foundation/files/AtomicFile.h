#pragma once

#include "platform/foundation/files/Bytes.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace fnd {

// The steps of an atomic write, in order.
enum class AtomicWriteStep { createTemporary, write, sync, rename };

// Replaces a file's contents all at once: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the target. Readers see either the old file or
// the new one, never a part. On any failure the old file is left as it was and the temporary
// file is removed. The target's folder must exist. A successful write also removes the target's
// temporaries that killed writers left behind (those of processes no longer running).
class AtomicFile {
public:
    // `mode` gives the new file's exact permission bits (e.g. 0600 for private stores); without
    // it the file is created like any new file (0666 less the process's umask).
    static bool write(const std::filesystem::path& target, std::string_view bytes,
                      std::optional<mode_t> mode = std::nullopt);
    static bool write(const std::filesystem::path& target, const Bytes& bytes,
                      std::optional<mode_t> mode = std::nullopt);

    // Test hook: called before each step of every atomic write; returning true makes that step
    // fail as a failing disk would. Pass nullptr to restore normal writing.
    using FaultHook = std::function<bool(AtomicWriteStep step, const std::filesystem::path& target)>;
    static void setFaultHookForTesting(FaultHook hook);
};

}  // namespace fnd
