#pragma once

#include "platform/foundation/files/AtomicFile.h"

#include <filesystem>

namespace qvtest {

// Makes every atomic write fail at `step` while it lives.
class WriteFault {
public:
    explicit WriteFault(fnd::AtomicWriteStep failing) {
        fnd::AtomicFile::setFaultHookForTesting(
            [failing](fnd::AtomicWriteStep step, const std::filesystem::path&) { return step == failing; });
    }
    ~WriteFault() { fnd::AtomicFile::setFaultHookForTesting(nullptr); }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};

}  // namespace qvtest
