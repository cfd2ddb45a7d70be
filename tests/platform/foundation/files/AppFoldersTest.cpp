/*
 * Checks where the app's folders lie and that asking for one creates it. The home comes from
 * QUORVEX_HOME, or from a folder below HOME when that is not set, and is worked out anew on each
 * call; resources follow their own order of choices and are not created. Environment variables and
 * the working folder belong to the whole process, so a test that changes them puts them back.
 */
#include "platform/foundation/files/AppFolders.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <optional>
#include <string>

using fnd::AppFolders;
namespace fs = std::filesystem;

namespace {

// Sets or clears one environment variable for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied into a string, since the pointer from getenv may go stale at the next setenv or
        // unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty text; the
    // destructor then removes it.
    std::optional<std::string> old_;
};

}  // namespace

class AppFoldersTest : public AppFolderTest {};

TEST_F(AppFoldersTest, SandboxFoldersLieUnderTheHomeAndAreCreatedOnDemand) {
    // Order matters: Library stands before Library/Caches, since creating the latter makes Library
    // too, and the check that it is not there yet would then fail.
    const struct {
        fs::path (*folder)();
        fs::path relative;
    } cases[] = {
        {&AppFolders::documents, "Documents"},       {&AppFolders::library, "Library"},
        {&AppFolders::caches, "Library/Caches"},     {&AppFolders::preferences, "Library/Preferences"},
        {&AppFolders::temporary, "tmp"},
    };
    EXPECT_EQ(AppFolders::home(), home());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative.string());
        EXPECT_FALSE(fs::exists(home() / c.relative));
        EXPECT_EQ(c.folder(), home() / c.relative);
        EXPECT_TRUE(fs::is_directory(home() / c.relative));
    }
}

TEST_F(AppFoldersTest, EveryCallReadsTheEnvironmentAgain) {
    const fs::path other = home() / "other-home";
    {
        const ScopedEnvironment switched("QUORVEX_HOME", other.c_str());
        EXPECT_EQ(AppFolders::documents(), other / "Documents");
        EXPECT_TRUE(fs::is_directory(other / "Documents"));
    }
    EXPECT_EQ(AppFolders::documents(), home() / "Documents");
}

TEST_F(AppFoldersTest, WithoutQuorvexHomeTheFolderIsUnderTheUsersShareFolder) {
    const fs::path user = home() / "user";
    // HOME is moved into the test's home as well, so the user's real folder is not touched.
    const ScopedEnvironment userHome("HOME", user.c_str());
    const ScopedEnvironment unset("QUORVEX_HOME", nullptr);
    EXPECT_EQ(AppFolders::home(), user / ".local/share/quorvex");
    EXPECT_EQ(AppFolders::caches(), user / ".local/share/quorvex/Library/Caches");
    EXPECT_TRUE(fs::is_directory(user / ".local/share/quorvex/Library/Caches"));
}

TEST_F(AppFoldersTest, ResourcesComeFromTheEnvironmentElseBesideTheProgramElseTheWorkingFolder) {
    {
        const ScopedEnvironment set("QUORVEX_RESOURCES", "/opt/somewhere/resources");
        EXPECT_EQ(AppFolders::resources(), "/opt/somewhere/resources");
    }
    const ScopedEnvironment unset("QUORVEX_RESOURCES", nullptr);
    // A program at /x/bin/app gives /x/resources; the ".." is resolved in the text alone.
    const fs::path beside = (fs::read_symlink("/proc/self/exe").parent_path() / ".." / "resources").lexically_normal();
    if (fs::is_directory(beside)) {
        // This choice comes before the working folder, so the last one can be tried only when no
        // such folder lies beside the program.
        EXPECT_EQ(AppFolders::resources(), beside);
        return;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(home());
    EXPECT_EQ(AppFolders::resources(), home() / "resources");
    EXPECT_FALSE(fs::exists(home() / "resources"));
    fs::current_path(previous);
}
