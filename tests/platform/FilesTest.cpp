// Atomic writes, temporary files and file-name helpers.
#include "platform/Files.h"

#include "base/Exceptions.h"

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Writes twice, then into a folder that does not exist, and counts what is left.
TEST(Files, AtomicWriteReplacesWholeOrNothing)
{
    std::string folder = std::filesystem::temp_directory_path() / "qbx-files-test";
    std::filesystem::create_directories(folder);
    std::string name = folder + "/out.txt";
    WriteFileAtomically(name, "first");
    WriteFileAtomically(name, "second");
    EXPECT_EQ(ReadWholeFile(name), "second");
    // A write into a folder that does not exist fails, names the file and leaves nothing behind.
    try {
        WriteFileAtomically(folder + "/missing/out.txt", "x");
        ADD_FAILURE();
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos);
    }
    // Only out.txt remains: a leftover temporary or a created missing folder would raise the count
    // to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    std::filesystem::remove_all(folder);
}

TEST(Files, AtomicWriteGoesThroughSymbolicLinks)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "qbx-files-link";
    // Cleared first, because create_symlink throws when a link from an earlier run already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "real");
    std::filesystem::path target = folder / "real" / "report.qb3";
    WriteFileAtomically(target.string(), "old");
    // A relative target, resolved from the link's own folder.
    std::filesystem::create_symlink("real/report.qb3", folder / "link.qb3");
    // Points at a file that does not exist yet.
    std::filesystem::create_symlink(folder / "real" / "new.qb3", folder / "dangling.qb3");

    WriteFileAtomically((folder / "link.qb3").string(), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.qb3"));
    EXPECT_EQ(ReadWholeFile(target.string()), "new");
    WriteFileAtomically((folder / "dangling.qb3").string(), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.qb3"));
    EXPECT_EQ(ReadWholeFile((folder / "real" / "new.qb3").string()), "made");
    // The two are report.qb3 and new.qb3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "real"), {}), 2) << "no temporary left";
    std::filesystem::remove_all(folder);
}

// A file that is read-only to the user stays as it is, although the folder would let a new file be
// renamed over it. Root may write any file, so the check runs in a child that gives up root.
TEST(Files, AtomicWriteLeavesAReadOnlyFileAlone)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "qbx-files-readonly";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Everyone may write the folder, so a child running as another user could still create a file
    // there.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    std::string name = (folder / "kept.pdf").string();
    WriteFileAtomically(name, "kept");
    // Read-only to owner, group and others.
    std::filesystem::permissions(name,
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    // Exit codes: 0 for the expected message, 1 if the write succeeded, 2 for another message, 3
    // if root could not be given up.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) // nobody
            ::_exit(3);
        // _exit ends the child without running exit handlers or destructors on the state copied
        // from the parent.
        try {
            WriteFileAtomically(name, "replaced");
            ::_exit(1);
        } catch (const EFileError& e) {
            ::_exit(std::string(e.what()) == "Cannot write file " + name + ": Permission denied" ? 0 : 2);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(ReadWholeFile(name), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary left";
    std::filesystem::remove_all(folder);
}

TEST(Files, TemporaryFilesTakeThePrefix)
{
    std::string name = CreateTempFile("qb");
    EXPECT_EQ(FolderOf(name), SystemTempFolder());
    // The +1 skips the separator after the folder; the next two characters must be the prefix.
    EXPECT_EQ(name.substr(SystemTempFolder().size() + 1, 2), "qb");
    EXPECT_TRUE(FileExists(name));
    // The call made the file on disk, so it is removed here.
    std::remove(name.c_str());
    // A second argument naming a folder that does not exist makes the call throw.
    EXPECT_THROW(CreateTempFile("qb", "/nonexistent-folder"), EFileError);
}

TEST(Files, NameHelpers)
{
    EXPECT_EQ(FolderOf("a/b/c.qb3"), "a/b");
    EXPECT_EQ(FolderOf("c.qb3"), "");
    // The dot belongs to the folder a.b, so c has no extension and .png is appended.
    EXPECT_EQ(ChangeExtension("a.b/c", ".png"), "a.b/c.png");
    // An existing extension is replaced, not added to.
    EXPECT_EQ(ChangeExtension("c.qp3", ".pdf"), "c.pdf");
    EXPECT_FALSE(ExecutableFolder().empty());
    EXPECT_THROW(ReadWholeFile("/nonexistent/file.qb3"), EFileError);
}

} // namespace
} // namespace qbx
