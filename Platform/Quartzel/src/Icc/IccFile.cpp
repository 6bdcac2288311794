/*
 * Moves ICC profiles between disk, memory and LittleCMS handles. Loading from a path reads the
 * whole file into a vector, checks the declared size and the tag table by hand, and only then
 * gives the bytes to LittleCMS. The two ways of opening from memory share that check and differ in
 * how they report bad bytes: one raises a status, the other returns null. Serialising a profile
 * and writing bytes to disk are separate steps.
 */
#include "IccFile.h"

#include "../Objects/Failure.h"

#include <WholeFileTemporary.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quartzel {
namespace {

// ICC files are small; a larger file is not a profile.
constexpr long MaximumProfileSize = 256L * 1024 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::uint64_t ProfileHeaderSize = 128;
constexpr std::uint64_t TagEntrySize = 12;

// Widened to 64 bits so that the sums and products built from file values in hasSoundTagTable
// cannot wrap.
std::uint64_t bigEndian32(const std::uint8_t* data)
{
    return std::uint64_t(data[0]) << 24 | std::uint64_t(data[1]) << 16 | std::uint64_t(data[2]) << 8 | data[3];
}

}

std::vector<std::uint8_t> readWholeFile(const std::string& path)
{
    // Opened without waiting: opening a FIFO for reading would wait for a
    // writer for ever. Anything but a regular file is refused before a read.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    failUnless(descriptor >= 0, KZR_FILE_OPEN_ERROR);
    // Once fdopen succeeds the stream owns the descriptor and closes it on every way out; only
    // when it fails must the descriptor be closed by hand.
    File file(fdopen(descriptor, "rb"));
    if (!file) {
        close(descriptor);
        fail(KZR_FILE_OPEN_ERROR);
    }
    // Asked of the open descriptor, not of the path, so the answer is about the very file that is
    // read below.
    struct stat info {};
    failUnless(fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode), KZR_FILE_OPEN_ERROR);
    failUnless(info.st_size <= MaximumProfileSize, KZR_INVALID_FILE_FORMAT);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(info.st_size));
    if (!bytes.empty())
        failUnless(std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size(), KZR_FILE_READ_ERROR);
    return bytes;
}

void writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    WholeFile::Failure failure;
    if (!WholeFile::replace(path, bytes.data(), bytes.size(), &failure)) {
        failUnless(failure.step != WholeFile::Failure::Open, KZR_FILE_CREATE_ERROR);
        fail(failure.error == ENOSPC ? KZR_DISK_FULL : KZR_FILE_WRITE_ERROR);
    }
}

// LittleCMS reads tags on demand: it would take a cut-off file for a whole one
// and pass over tags that lie outside the file as if they were not there.
bool hasSoundTagTable(const std::uint8_t* data, size_t size)
{
    if (!data || size < ProfileHeaderSize + 4)
        return false;
    const std::uint64_t declared = bigEndian32(data);
    if (declared < ProfileHeaderSize + 4 || declared > size)
        return false;
    const std::uint64_t count = bigEndian32(data + ProfileHeaderSize);
    // With 3 tags the table ends at 128 + 4 + 3 * 12 = 168, so no tag data may start before byte
    // 168.
    const std::uint64_t tableEnd = ProfileHeaderSize + 4 + count * TagEntrySize;
    if (tableEnd > declared)
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data + ProfileHeaderSize + 4 + i * TagEntrySize;
        const std::uint64_t offset = bigEndian32(entry + 4);
        const std::uint64_t length = bigEndian32(entry + 8);
        // An empty tag passes whatever its offset, as it has no bytes to read.
        if (length != 0 && (offset < tableEnd || offset + length > declared))
            return false;
    }
    return true;
}

LcmsProfile openProfileFromMemory(cmsContext context, const std::vector<std::uint8_t>& bytes)
{
    failUnless(hasSoundTagTable(bytes.data(), bytes.size()), KZR_NOT_VALID_ICC);
    LcmsProfile profile = openEmbeddedProfile(context, bytes);
    failUnless(bool(profile), KZR_NOT_VALID_ICC);
    return profile;
}

LcmsProfile openEmbeddedProfile(cmsContext context, const std::vector<std::uint8_t>& bytes)
{
    if (!hasSoundTagTable(bytes.data(), bytes.size()))
        return nullptr;
    return LcmsProfile(cmsOpenProfileFromMemTHR(context, bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

LcmsProfile openProfileFromFile(cmsContext context, const std::string& path)
{
    return openProfileFromMemory(context, readWholeFile(path));
}

std::vector<std::uint8_t> saveProfileToMemory(cmsHPROFILE profile)
{
    // The first call, without a buffer, only asks for the size; the second fills the buffer, which
    // is then cut to the size reported back.
    cmsUInt32Number size = 0;
    failUnless(cmsSaveProfileToMem(profile, nullptr, &size) && size > 0, KZR_ICC_ERROR);
    std::vector<std::uint8_t> bytes(size);
    failUnless(cmsSaveProfileToMem(profile, bytes.data(), &size), KZR_ICC_ERROR);
    bytes.resize(size);
    return bytes;
}

}
