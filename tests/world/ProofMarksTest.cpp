// The marks an install leaves in a world's folder: which levels it played to the pole. Only a sound file proves
// anything, and only for the level bytes it was made for.

#include "world/ProofMarks.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

namespace {

const std::string kHashA = "0123456789abcdef";
const std::string kHashB = "fedcba9876543210";

TEST(ProofMarks, WrittenMarksReadBackAndNothingElseIsProven) {
    TemporaryFolder temporary;
    ProofMarks marks;
    marks.proven = {kHashA, kHashB};
    std::string error;
    ASSERT_TRUE(marks.write(temporary.path.string(), error)) << error;
    const ProofMarks read = ProofMarks::read(temporary.path.string());
    EXPECT_TRUE(read.found);
    EXPECT_TRUE(read.problem.empty()) << read.problem;
    EXPECT_TRUE(read.isProven(kHashA));
    EXPECT_TRUE(read.isProven(kHashB));
    EXPECT_FALSE(read.isProven("00000000000000aa"));
    EXPECT_FALSE(read.isProven(""));  // a level that could not be read has no hash, and is never proven

    const ProofMarks none = ProofMarks::read((temporary.path / "elsewhere").string());
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.proven.empty());
    EXPECT_TRUE(none.problem.empty());  // a world without marks is no fault: it was not installed from a file
}

TEST(ProofMarks, ADamagedFileProvesNothing) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string head = "pellimor-proofs 1\n";
    const Case cases[] = {
        {"no header", "proven = " + kHashA + "\n"},
        {"a newer version", "pellimor-proofs 2\nproven = " + kHashA + "\n"},
        {"a line of something else", head + "proven = " + kHashA + "\nhello\n"},
        {"another key", head + "proven = " + kHashA + "\nfinished = " + kHashB + "\n"},
        {"a short hash", head + "proven = " + kHashA + "\nproven = 0123\n"},
        {"capitals in a hash", head + "proven = 0123456789ABCDEF\n"},
        {"a hash with a tail", head + "proven = " + kHashA + "00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProofMarks marks = ProofMarks::parse(c.text);
        EXPECT_TRUE(marks.found);
        EXPECT_FALSE(marks.problem.empty());
        EXPECT_TRUE(marks.proven.empty());  // one wrong line and no line of the file counts
        EXPECT_FALSE(marks.isProven(kHashA));
    }
    // Comments and blank lines are fine.
    const ProofMarks fine = ProofMarks::parse(head + "# kept by the install\n\nproven = " + kHashA + "\n");
    EXPECT_TRUE(fine.problem.empty()) << fine.problem;
    EXPECT_TRUE(fine.isProven(kHashA));
}

TEST(ProofMarks, TheFileIsReadAsAStrangersFile) {
    TemporaryFolder temporary;
    const fs::path real = temporary.path / "real";
    const fs::path linked = temporary.path / "linked";
    const fs::path big = temporary.path / "big";
    fs::create_directories(real);
    fs::create_directories(linked);
    fs::create_directories(big);
    ProofMarks marks;
    marks.proven = {kHashA};
    std::string error;
    ASSERT_TRUE(marks.write(real.string(), error)) << error;
    // A link to a sound marks file proves nothing: the marks are the install's own file, never one put beside it.
    fs::create_symlink(real / ProofMarks::kFileName, linked / ProofMarks::kFileName);
    const ProofMarks throughLink = ProofMarks::read(linked.string());
    EXPECT_TRUE(throughLink.found);
    EXPECT_FALSE(throughLink.problem.empty());
    EXPECT_FALSE(throughLink.isProven(kHashA));
    // One byte past the bound is refused before it is read.
    {
        std::ofstream out(big / ProofMarks::kFileName);
        out << marks.text() << std::string(ProofMarks::kMaxFileBytes, '#');
    }
    const ProofMarks tooBig = ProofMarks::read(big.string());
    EXPECT_FALSE(tooBig.problem.empty());
    EXPECT_FALSE(tooBig.isProven(kHashA));
    // More marks than a world has levels is no marks file.
    std::string many = "pellimor-proofs 1\n";
    for (std::size_t i = 0; i <= ProofMarks::kMaxMarks; ++i) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016zx", i);
        many += std::string("proven = ") + hash + "\n";
    }
    EXPECT_FALSE(ProofMarks::parse(many).problem.empty());
}

}  // namespace
