/*
 * Checks that a file is replaced whole or not at all: the contents go to a temporary beside the
 * target, which is synced and then renamed over it. Injected faults and real ones must leave the
 * old state and no temporary. The tests judge by reading the target back and listing the home
 * folder, where a leftover would appear. File modes under odd umasks and the sweep of temporaries
 * left by ended processes are covered too.
 */
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/platform/foundation/files/WriteFault.h"
#include "tests/support/FileModes.h"
#include "tests/support/TestEnvironment.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using fnd::AtomicFile;
using fnd::AtomicWriteStep;
namespace fs = std::filesystem;

class AtomicFileTest : public AppFolderTest {
protected:
    fs::path target() const { return home() / "store.bin"; }
};

TEST_F(AtomicFileTest, WritesAndReplacesWithoutLeavingTemporaries) {
    EXPECT_TRUE(AtomicFile::write(target(), std::string("first")));
    EXPECT_TRUE(AtomicFile::write(target(), fnd::Bytes{'s', 0, 'c'}));
    // The length is given because the text holds a zero, where a plain literal would end.
    EXPECT_EQ(qvtest::readText(target()), std::string("s\0c", 3));
    EXPECT_TRUE(AtomicFile::write(target(), std::string()));
    EXPECT_EQ(fs::file_size(target()), 0u);
    EXPECT_EQ(fnd::FileSystem::listRecursive(home()), std::vector<fs::path>{"store.bin"});
}

TEST_F(AtomicFileTest, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
    for (const auto step : {AtomicWriteStep::createTemporary, AtomicWriteStep::write, AtomicWriteStep::sync,
                            AtomicWriteStep::rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        qvtest::writeText(target(), "old contents");
        {
            // The fault lasts for this block only, so the checks below and the next round run
            // without it.
            const qvtest::WriteFault fault(step);
            EXPECT_FALSE(AtomicFile::write(target(), std::string("new contents")));
        }
        EXPECT_EQ(qvtest::readText(target()), "old contents");
        EXPECT_EQ(fnd::FileSystem::listRecursive(home()), std::vector<fs::path>{"store.bin"});
    }
    EXPECT_TRUE(AtomicFile::write(target(), std::string("new contents")));
    EXPECT_EQ(qvtest::readText(target()), "new contents");
}

TEST_F(AtomicFileTest, RealFailuresLeaveThingsAsTheyWere) {
    EXPECT_FALSE(AtomicFile::write(home() / "missing-folder" / "f", std::string("x")));
    EXPECT_FALSE(fs::exists(home() / "missing-folder"));

    // A folder in the way: the rename fails and the folder keeps its contents.
    ASSERT_TRUE(fnd::FileSystem::createDirectory(home() / "occupied"));
    qvtest::writeText(home() / "occupied" / "inside", "kept");
    // A file cannot be renamed over a folder, so this fails at the last step, with the temporary
    // already written; the listing below shows that it is removed again.
    EXPECT_FALSE(AtomicFile::write(home() / "occupied", std::string("x")));
    EXPECT_EQ(qvtest::readText(home() / "occupied" / "inside"), "kept");
    EXPECT_EQ(fnd::FileSystem::listRecursive(home()), (std::vector<fs::path>{"occupied", "occupied/inside"}));
}

TEST_F(AtomicFileTest, FilesArePrivateWhateverTheUmaskAndOtherModesExact) {
    const qvtest::ScopedUmask open(0);
    ASSERT_TRUE(AtomicFile::write(target(), std::string("first")));
    EXPECT_EQ(qvtest::modeOf(target()), 0600u);
    ::chmod(target().c_str(), 0644);  // an older file open to others: the new one replaces it
    ASSERT_TRUE(AtomicFile::write(target(), std::string("second")));
    EXPECT_EQ(qvtest::modeOf(target()), 0600u);
    EXPECT_EQ(qvtest::readText(target()), "second");
    {
        const qvtest::ScopedUmask strict(0277);  // would strip the owner's write bit from a plain create
        // The umask would turn a created mode of 0640 into 0400 (0640 & ~0277), so the exact mode
        // cannot come from creation under this umask alone.
        ASSERT_TRUE(AtomicFile::write(target(), std::string("shared"), 0640));
        EXPECT_EQ(qvtest::modeOf(target()), 0640u);
    }
}

namespace {

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing the child inherited from the test program.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The wait has to come first: until then the ended child still has its place in the process
    // table, and its id would pass for a running one.
    return child;
}

}  // namespace

TEST_F(AtomicFileTest, AWriteRemovesTheTargetsTemporariesOfEndedWritersOnly) {
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    // A temporary is named by a dot, the target's name, ".tmp-", the writer's process id and a
    // number.
    const std::vector<std::string> stale = {".store.bin.tmp-" + ended + "-0", ".store.bin.tmp-" + ended + "-17"};
    // Kept, in turn: a running writer's, this process's own, another target's, one without the
    // last number, one whose process id is no number, and one without the leading dot.
    const std::vector<std::string> kept = {".store.bin.tmp-" + running + "-3", ".store.bin.tmp-" + own + "-999",
                                           ".other.bin.tmp-" + ended + "-0",   ".store.bin.tmp-" + ended,
                                           ".store.bin.tmp-x-1",               "store.bin.tmp-" + ended + "-0"};
    for (const auto& names : {stale, kept}) {
        for (const auto& name : names) ASSERT_TRUE(AtomicFile::write(home() / name, std::string("partial")));
    }
    ASSERT_TRUE(AtomicFile::write(target(), std::string("whole")));
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(home() / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(home() / name)) << name;
    EXPECT_EQ(*fnd::FileSystem::readFile(target()), fnd::Bytes({'w', 'h', 'o', 'l', 'e'}));
}
