#include "WorkingFolderMemo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Puts the working folder back, and the memo off, whatever a test did.
class WorkingFolderMemoTest : public testing::Test {
protected:
    void SetUp() override { home = fs::current_path(); }
    void TearDown() override {
        WorkingFolderMemo::stop();
        fs::current_path(home);
    }

    fs::path home;
};

}  // namespace

// While on, the folder is the one remembered at start, from memory: moving away does not change the answer, and
// the standard library's look-up (the one the texture cache's absolute paths take) is answered the same way.
TEST_F(WorkingFolderMemoTest, AnswersFromMemoryWhileOnAndAsksTheSystemWhenOff) {
    WorkingFolderMemo::start();
    fs::current_path(fs::temp_directory_path());  // the change itself asks nothing of getcwd
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(std::string(buffer), home.string());
    EXPECT_EQ(fs::current_path(), home);
    EXPECT_EQ(fs::absolute("Assets/x.png"), home / "Assets/x.png");
    EXPECT_EQ(WorkingFolderMemo::answered(), 3);

    WorkingFolderMemo::stop();
    EXPECT_EQ(fs::current_path(), fs::canonical(fs::temp_directory_path()));
    EXPECT_EQ(WorkingFolderMemo::answered(), 3) << "a question asked while off was counted";
}

// The C library's contract for the buffer, kept while the answers come from memory.
TEST_F(WorkingFolderMemoTest, KeepsTheLibrarysBufferContract) {
    WorkingFolderMemo::start();
    const std::size_t needed = home.string().size() + 1;
    struct Case {
        const char* name;
        bool ownBuffer;
        std::size_t size;
        bool answers;
        int error;
    };
    const Case cases[] = {
        {"a null buffer of no size is made to fit", false, 0, true, 0},
        {"a null buffer of a size large enough", false, needed, true, 0},
        {"a null buffer one byte short", false, needed - 1, false, ERANGE},
        {"a buffer of exactly the size", true, needed, true, 0},
        {"a buffer one byte short", true, needed - 1, false, ERANGE},
        {"a buffer of no size", true, 0, false, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string own(needed + 8, 'x');
        errno = 0;
        char* answer = getcwd(c.ownBuffer ? own.data() : nullptr, c.size);
        if (!c.answers) {
            EXPECT_EQ(answer, nullptr);
            EXPECT_EQ(errno, c.error);
            continue;
        }
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(std::string(answer), home.string());
        if (c.ownBuffer) {
            EXPECT_EQ(answer, own.data());
        } else {
            std::free(answer);
        }
    }
}
