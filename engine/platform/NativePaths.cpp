/*
 * Lists folders, names their entries and reads files through POSIX calls, keeping each path as the
 * raw bytes the file system uses. listFolder joins the folder and each raw name into the entry's
 * path, and passes the name alone through readableName for display. readableName steps through the
 * bytes with decodeAt, which uses startOf to learn each sequence's length. readFile reads only
 * from regular files, and never more than the given number of bytes.
 */
#include "engine/platform/NativePaths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// What a leading byte announces: how many bytes the sequence takes, the value bits the byte
// carries, and the smallest value that needs this many bytes.
struct SequenceStart
{
    int length;
    juce::juce_wchar bits;
    juce::juce_wchar smallest; // anything below takes fewer bytes
};

// A length of 0 marks a continuation byte (10xxxxxx) or a byte of 0xf8 or above; decodeAt rejects
// both.
SequenceStart startOf (unsigned char byte)
{
    if (byte < 0x80)
        return { 1, byte, 0 };
    if ((byte & 0xe0) == 0xc0)
        return { 2, (juce::juce_wchar) (byte & 0x1f), 0x80 };
    if ((byte & 0xf0) == 0xe0)
        return { 3, (juce::juce_wchar) (byte & 0x0f), 0x800 };
    if ((byte & 0xf8) == 0xf0)
        return { 4, (juce::juce_wchar) (byte & 0x07), 0x10000 };
    return { 0, 0, 0 };
}

// The character of a valid sequence at the start, or -1.
juce::juce_wchar decodeAt (const std::string& bytes, size_t at, int& length)
{
    const auto start = startOf ((unsigned char) bytes[at]);
    length = start.length;
    // Stops a sequence cut short by the end of the name, e.g. "Caf\xe9": at 3 the byte 0xe9
    // announces 3 bytes, but 3 + 3 > 4, so -1.
    if (length == 0 || at + (size_t) length > bytes.size())
        return -1;

    auto c = start.bits;
    for (int i = 1; i < length; ++i)
    {
        const auto next = (unsigned char) bytes[at + (size_t) i];
        if ((next & 0xc0) != 0x80)
            return -1;
        // Each continuation byte adds 6 bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xe9; the overlong
        // C0 80 gives 0, which is below 0x80 and is refused.
        c = (c << 6) | (juce::juce_wchar) (next & 0x3f);
    }

    // Overlong forms, surrogates and values past Unicode are not UTF-8 either.
    if (c < start.smallest || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return -1;
    return c;
}
} // namespace

namespace NativePaths
{
std::vector<Entry> listFolder (const std::string& folder)
{
    std::vector<Entry> entries;
    auto* dir = opendir (folder.c_str());
    if (dir == nullptr)
        return entries;

    while (const auto* item = readdir (dir))
    {
        const std::string name (item->d_name);
        if (name == "." || name == "..")
            continue;

        // The path keeps the raw bytes so it still names the file; only the shown name is decoded.
        Entry entry { folder + "/" + name, readableName (name) };
        struct stat info;
        // stat follows links, so a link to a folder counts as one; a dangling link fails and
        // counts as no folder.
        entry.isFolder = stat (entry.path.c_str(), &info) == 0 && S_ISDIR (info.st_mode);
        entries.push_back (std::move (entry));
    }
    closedir (dir);
    return entries;
}

juce::String readableName (const std::string& bytes)
{
    juce::String result;
    for (size_t at = 0; at < bytes.size();)
    {
        int length = 0;
        const auto c = decodeAt (bytes, at, length);
        result += juce::String::charToString (c >= 0 ? c : (juce::juce_wchar) 0xfffd);
        // A bad byte costs one step only, so a valid sequence right after it is still decoded:
        // "Caf\xe9" gives "Caf" and U+FFFD.
        at += c >= 0 ? (size_t) length : 1;
    }
    return result;
}

bool isRegularFile (const std::string& path)
{
    struct stat info;
    return stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

bool readFile (const std::string& path, size_t maxBytes, juce::MemoryBlock& destination)
{
    destination.reset();

    // Opened without waiting, then checked: a FIFO would wait for a writer, and the file may have
    // been replaced since it was listed.
    const int fd = open (path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    struct stat info;
    bool ok = fstat (fd, &info) == 0 && S_ISREG (info.st_mode);
    char chunk[65536];
    while (ok && destination.getSize() < maxBytes)
    {
        // Each read asks for no more than what is left of maxBytes, so the block never grows past
        // it.
        const auto got = read (fd, chunk, std::min (sizeof (chunk), maxBytes - destination.getSize()));
        if (got < 0 && errno == EINTR)
            continue;
        ok = got >= 0;
        // End of file (0) or an error stops the loop; EINTR alone retries.
        if (got <= 0)
            break;
        destination.append (chunk, (size_t) got);
    }
    close (fd);

    // A failed read leaves nothing behind, not even the bytes read before the error.
    if (! ok)
        destination.reset();
    return ok;
}
} // namespace NativePaths
