// POSIX implementation of the file helpers.
#include "platform/Files.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qbx {
namespace {

// Builds the message for the current errno, so it has to be called before any other system call
// can overwrite errno.
std::string Reason()
{
    return std::strerror(errno);
}

// The umask can only be read by setting it, so it is set to 0 and the old mask is put back at
// once. The old mask is returned.
mode_t CurrentUmask()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

bool FileExists(const std::string& fileName)
{
    struct stat info
    {
    };
    // stat follows symbolic links. A link to a regular file counts as existing, while folders,
    // devices and missing names give false.
    return ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadWholeFile(const std::string& fileName)
{
    // The file is opened in binary mode, so its bytes come back exactly as stored.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EFileError("Cannot open file " + fileName + ": " + Reason());
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the stream sets only eof and fail, so bad() is what separates a real
    // read error from the normal end.
    if (in.bad())
        throw EFileError("Cannot read file " + fileName + ": " + Reason());
    return content;
}

std::string ResolveLinks(const std::string& fileName)
{
    char buffer[PATH_MAX];
    // realpath succeeds only when every part of the name exists. It then gives the absolute name
    // with every link resolved.
    if (::realpath(fileName.c_str(), buffer))
        return buffer;
    // A link to a file that does not exist yet: follow it by hand, so the file appears at its target.
    std::string name = fileName;
    // Follows at most 40 links, so a cycle of links still ends.
    for (int hops = 0; hops < 40; ++hops) {
        ssize_t n = ::readlink(name.c_str(), buffer, sizeof buffer - 1);
        // readlink fails when the name is not a link (for example, the missing file it points to).
        // The name reached so far is then the result.
        if (n <= 0)
            break;
        std::string target(buffer, static_cast<std::size_t>(n));
        std::string folder = FolderOf(name);
        // An absolute target replaces the name, and a relative one is taken from the link's
        // folder. For example, "dir/link" pointing to "real.qb" becomes "dir/real.qb".
        name = target.front() == '/' || folder.empty() ? target : folder + "/" + target;
    }
    return name;
}

AtomicFileWrite::AtomicFileWrite(const std::string& linkOrFile)
    : target_(ResolveLinks(linkOrFile)) // writing through a symbolic link replaces its target, not the link
{
    // The new file is renamed over the old one, which the folder's permissions allow even when the file
    // is read-only to us: a file its owner protected must stay as it is.
    if (FileExists(target_) && ::access(target_.c_str(), W_OK) != 0)
        throw EFileError("Cannot write file " + target_ + ": " + Reason());
    std::string folder = FolderOf(target_);
    try {
        // The temporary file goes in the target's folder because rename only works within one file
        // system. A bare target name means the current folder.
        temp_ = CreateTempFile(".qb", folder.empty() ? "." : folder);
    } catch (const EFileError&) {
        throw EFileError("Cannot write file " + target_ + ": " + Reason());
    }
}

AtomicFileWrite::~AtomicFileWrite()
{
    // Commit empties temp_, so only a temporary file that was never committed gets removed.
    if (!temp_.empty())
        ::unlink(temp_.c_str());
}

void AtomicFileWrite::Commit()
{
    // The temporary file is reopened only to fsync it. This way the rename never exposes content
    // that is not yet on disk.
    int fd = ::open(temp_.c_str(), O_WRONLY);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    // The reason is captured at once, because the calls that follow change errno.
    std::string reason = ok ? std::string() : Reason();
    // A close error counts only when nothing failed before, so the first reason is the one
    // reported.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        reason = Reason();
    }
    // A new file gets the usual permissions rather than the private ones of a temporary file.
    struct stat info
    {
    };
    // A new target gets 0666 minus the umask: with umask 022 that is 0644. An existing target
    // keeps its own permission bits, setuid and sticky included.
    mode_t mode = 0666 & ~CurrentUmask();
    if (::stat(target_.c_str(), &info) == 0)
        mode = info.st_mode & 07777;
    ::chmod(temp_.c_str(), mode);
    // The rename happens only when the sync and close succeeded. On failure temp_ stays set, so
    // the destructor deletes the temporary file and the old target is untouched.
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        ok = false;
        reason = Reason();
    }
    if (!ok)
        throw EFileError("Cannot write file " + target_ + ": " + reason);
    // Emptying temp_ tells the destructor that the file now is the target.
    temp_.clear();
}

void WriteFileAtomically(const std::string& linkOrFile, const std::function<void(const std::string&)>& write)
{
    AtomicFileWrite file(linkOrFile);
    // If `write` throws, Commit is never reached and the destructor removes the temporary file.
    write(file.TempName());
    file.Commit();
}

void WriteFileAtomically(const std::string& linkOrFile, std::string_view content)
{
    AtomicFileWrite file(linkOrFile);
    file.Write(content);
    file.Commit();
}

void AtomicFileWrite::Write(std::string_view content)
{
    // O_TRUNC makes each Write replace the file's content rather than append to it.
    int fd = ::open(temp_.c_str(), O_WRONLY | O_TRUNC);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < content.size();) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        // A write interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure, which keeps the loop from spinning forever.
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    std::string reason = ok ? std::string() : Reason();
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        reason = Reason();
    }
    if (!ok)
        throw EFileError("Cannot write file " + target_ + ": " + reason);
}

std::string SystemTempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string folder = dir && *dir ? dir : "/tmp";
    // Trailing slashes are stripped, but a lone "/" is kept as the root.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string CreateTempFile(const std::string& prefix, const std::string& folder)
{
    std::string dir = folder.empty() ? SystemTempFolder() : folder;
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    // mkstemp needs the name to end in six X characters. It replaces them in a writable copy of
    // the name and creates the file exclusively, readable and writable by its owner only.
    std::string pattern = dir + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw EFileError("Cannot create a temporary file in " + dir + ": " + Reason());
    ::close(fd);
    return name.data();
}

std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    // /proc/self/exe links to the running program. readlink does not add a terminating zero, so
    // the length it returns builds the string.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return CurrentFolder();
    return FolderOf(std::string(buffer, static_cast<std::size_t>(n)));
}

std::string CurrentFolder()
{
    char buffer[PATH_MAX];
    // If the current folder cannot be read, "." is returned.
    return ::getcwd(buffer, sizeof buffer) ? buffer : ".";
}

std::string FolderOf(const std::string& fileName)
{
    std::size_t slash = fileName.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    // "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives "".
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

std::string BesideFile(const std::string& file, const std::string& name)
{
    std::string folder = FolderOf(file);
    // When the file sits in the root, the result is "/name" rather than "//name".
    return folder.empty() ? name : folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ChangeExtension(const std::string& fileName, const std::string& extension)
{
    std::size_t slash = fileName.find_last_of('/');
    std::size_t dot = fileName.find_last_of('.');
    // A dot before the last slash belongs to a folder, so the extension is appended: "v1.2/report"
    // becomes "v1.2/report.pdf". "a/b.txt" becomes "a/b.pdf".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

std::string Extension(const std::string& fileName)
{
    // The extension is whatever ChangeExtension would cut off: "Report.QBX" gives ".qbx".
    std::string extension = fileName.substr(ChangeExtension(fileName, "").size());
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace qbx
