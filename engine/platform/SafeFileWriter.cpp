/*
 * Replaces a file's content without ever leaving it half written. A temporary sibling with a
 * random name is created exclusively, filled by writeAll, flushed and closed, then renamed over
 * the target, after which the parent folder is flushed too. Any failing step unlinks the temporary
 * and leaves the target untouched.
 */
#include "engine/platform/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
bool writeAll (int fd, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        // write may take fewer bytes than asked, so the loop moves on by what it took; a result of
        // 0 counts as failure, so the loop cannot spin forever.
        const auto written = write (fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}

// A new file beside the target that no one else is using; -1 when none can be made.
int createTemporary (const juce::File& target, juce::File& temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
        temporary = target.getSiblingFile ("." + target.getFileName() + "." + suffix + ".tmp");
        // O_EXCL fails with EEXIST on a name already taken, which earns a fresh suffix; any other
        // error ends the attempts at once.
        const int fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync (fd);
    close (fd);
}
} // namespace

namespace SafeFileWriter
{
bool replaceContent (const juce::File& target, const void* data, size_t size)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
        return false;

    juce::File temporary;
    const int fd = createTemporary (target, temporary);
    if (fd < 0)
        return false;

    auto complete = writeAll (fd, data, size) && fsync (fd) == 0;
    // The descriptor is closed whatever happened before, so it never leaks; a failing close also
    // counts as failure.
    complete = (close (fd) == 0) && complete;
    // The rename comes only after the data has been flushed, so the target holds either its old
    // content or the whole new one.
    complete =
        complete && std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;

    if (! complete)
    {
        unlink (temporary.getFullPathName().toRawUTF8());
        return false;
    }

    // The rename itself reaches the disk only with its folder.
    syncFolder (target.getParentDirectory());
    return true;
}
} // namespace SafeFileWriter
