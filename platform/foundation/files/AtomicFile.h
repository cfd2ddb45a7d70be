#pragma once

#include "platform/foundation/files/Bytes.h"
#include "platform/foundation/files/PrivateModes.h"

#include <filesystem>
#include <functional>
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
    // `mode` gives the new file's exact permission bits whatever the umask: private to the user
    // (0600) unless another mode is asked for. The rename keeps them.
    static bool write(const std::filesystem::path& target, std::string_view bytes,
                      mode_t mode = kPrivateFileMode);
    static bool write(const std::filesystem::path& target, const Bytes& bytes, mode_t mode = kPrivateFileMode);

    // Test hook: called before each step of every atomic write; returning true makes that step
    // fail as a failing disk would. Pass nullptr to restore normal writing.
    using FaultHook = std::function<bool(AtomicWriteStep step, const std::filesystem::path& target)>;
    static void setFaultHookForTesting(FaultHook hook);
};

}  // namespace fnd
