/*
 * Loads a firmware image into memory, finds its information record and reads or edits the strings
 * and container id inside it. FwInit reads the file; FwInitFromBuffer copies the bytes, searches
 * for the signature and points the fields of FwImageInfo into that one copy. The setters therefore
 * change the image itself as well as the text kept beside it. FwReset frees the copy and clears
 * those pointers, and each load from a buffer starts with it, so a structure must be zeroed before
 * its first use.
 */
#include "VoskFwInfo.h"

#include "GenFun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace wirebridge::fwinfo {

// Offsets count from the signature. The strings end at 43 + 35 = 78, where the container id
// starts, and that ends at 94, well inside the 256 bytes that follow any signature found.
constexpr int DetailOffset = 43;
constexpr int DetailLength = 35;
constexpr int ContainerOffset = 78;
constexpr int ContainerLength = 16;
constexpr int TextSize = 64;

bool isSignature(uint8_t first, uint8_t second)
{
    return (first == 0x55 && second == 0xAA) || (first == 0xAA && second == 0x55) || (first == 0x3C && second == 0xC3);
}

// The whole file, or false when it does not open, is empty, is not a regular
// file or cannot be read completely.
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info{};
    // Checked on the open descriptor, so the answer belongs to the very file that is read below.
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (ok) {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        // One read may return fewer bytes than asked for. An error or an early end of file stops
        // the loop, and the short count then makes the result false.
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        ok = done == bytes.size();
    }
    ::close(fd);
    return ok;
}

void copyText(char* target, const char* source, size_t capacity)
{
    // strncpy writes no terminator when the source fills the space, so the last byte is set by
    // hand. The capacity must be at least 1.
    std::strncpy(target, source ? source : "", capacity - 1);
    target[capacity - 1] = 0;
}

}

using namespace wirebridge;

long FwFindSignature(const uint8_t* image, long size)
{
    if (!image)
        return -1;
    // The match nearest the end wins. For 1000 bytes the offsets are 744, 488 and 232; below 256
    // bytes the loop never runs.
    for (long offset = size - 256; offset >= 0; offset -= 256) {
        if (fwinfo::isSignature(image[offset], image[offset + 1]))
            return offset;
    }
    return -1;
}

void GetStrInfo(const uint8_t* area, int limit, char* first, char* second, char* third)
{
    char* texts[3] = {first, second, third};
    // Cleared first, so a string missing from the area comes back empty instead of keeping old
    // text.
    for (char* text : texts) {
        if (text)
            text[0] = 0;
    }
    int position = 0;
    for (char* text : texts) {
        if (position >= limit)
            break;
        // The length byte counts itself and the byte after it: 05 03 'A' 'B' 'C' gives "ABC" and
        // the next entry starts 5 bytes on. A length below 2, or one that runs past the limit,
        // ends the reading.
        const int length = area[position];
        if (length < 2 || position + length > limit)
            break;
        // A null target skips its entry but still moves on to the next. Other targets need room
        // for 64 bytes, as up to 63 characters and a terminator are written.
        if (text) {
            const int characters = std::min(length - 2, fwinfo::TextSize - 1);
            std::memcpy(text, area + position + 2, size_t(characters));
            text[characters] = 0;
        }
        position += length;
    }
}

void FwGetDetailStrInfo(FwImageInfo* info)
{
    if (info && info->detailInfo)
        GetStrInfo(info->detailInfo, info->detailInfoLength, info->detail1, info->detail2, info->detail3);
}

void FwGetContainerID(FwImageInfo* info)
{
    if (!info || !info->containerId)
        return;
    const uint8_t* b = info->containerId;
    // Bytes are printed in stored order, with no swapping within the groups. The text takes 38
    // characters plus the terminator.
    std::snprintf(info->containerIdText, sizeof info->containerIdText,
                  "{%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x}", b[0], b[1], b[2], b[3],
                  b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

int FwSetDetailStrInfo(FwImageInfo* info, const char* first, const char* second, const char* third)
{
    if (!info || !info->detailInfo)
        return 0;
    std::memset(info->detailInfo, 0, fwinfo::DetailLength);
    const char* texts[3] = {first ? first : "", second ? second : "", third ? third : ""};
    size_t total = 0;
    for (const char* text : texts)
        total += std::strlen(text);
    // Three entries need two bytes each for length and type, which leaves 35 - 6 = 29 for text.
    if (total > 29)
        return 0;
    uint8_t* entry = info->detailInfo;
    for (const char* text : texts) {
        const size_t length = std::strlen(text);
        // "AB", "" and "C" become 04 03 'A' 'B', 02 03, 03 03 'C', the layout GetStrInfo reads
        // back. An empty string still takes an entry, so later ones keep their place.
        entry[0] = uint8_t(length + 2);
        entry[1] = 3;
        std::memcpy(entry + 2, text, length);
        entry += length + 2;
    }
    fwinfo::copyText(info->detail1, texts[0], sizeof info->detail1);
    fwinfo::copyText(info->detail2, texts[1], sizeof info->detail2);
    fwinfo::copyText(info->detail3, texts[2], sizeof info->detail3);
    return 1;
}

int FwSetContainerID(FwImageInfo* info, const char* text)
{
    if (!info || !info->containerId || !text)
        return 0;
    std::memset(info->containerId, 0, fwinfo::ContainerLength);
    uint8_t digits[32] = {};
    int count = 0;
    // Braces, dashes and other characters that are not hex digits are skipped. Digits beyond 32
    // are ignored and missing ones count as 0, so "{1A-2" gives 1A 20 and then zeros.
    for (const char* c = text; *c && count < 32; ++c) {
        if (GF_IsHex(*c))
            digits[count++] = GF_Char2Hex(*c);
    }
    for (int i = 0; i < fwinfo::ContainerLength; ++i)
        info->containerId[i] = uint8_t(digits[2 * i] * 16 + digits[2 * i + 1]);
    // Keeps the text as the caller wrote it, not the form FwGetContainerID prints.
    fwinfo::copyText(info->containerIdText, text, sizeof info->containerIdText);
    return 1;
}

int FwInitFromBuffer(FwImageInfo* info, bool requireSignature, const uint8_t* bytes, long size)
{
    if (!info)
        return 0;
    // Frees the previous image, so bytes must not point into it.
    FwReset(info);
    info->imageSize = int32_t(size);
    if (size <= 0 || !bytes)
        return 0;
    info->image = static_cast<uint8_t*>(std::malloc(size_t(size)));
    if (!info->image)
        return 0;
    std::memcpy(info->image, bytes, size_t(size));
    // Too short to hold a signature. The copy stays in info with valid at 0 until the next
    // FwReset.
    if (size < 256)
        return 0;
    const long offset = FwFindSignature(info->image, size);
    if (offset >= 0) {
        uint8_t* signature = info->image + offset;
        info->signature = signature;
        info->detailInfo = signature + fwinfo::DetailOffset;
        info->containerId = signature + fwinfo::ContainerOffset;
        info->signature2 = signature + 2;
        info->signature4 = signature + 4;
        info->signature6 = signature + 6;
        // Null when fewer than 7 bytes come before the signature, as in a 256-byte image whose
        // signature is at 0.
        info->signatureBefore7 = offset >= 7 ? signature - 7 : nullptr;
        info->detailInfoLength = fwinfo::DetailLength;
        info->containerIdLength = fwinfo::ContainerLength;
        FwGetDetailStrInfo(info);
        FwGetContainerID(info);
    } else if (requireSignature) {
        return 0;
    }
    // An image without a signature also gets here if none was required; its record pointers are
    // then null, which the string and container functions check for.
    info->valid = 1;
    return 1;
}

extern "C" {

// Frees the image and clears every pointer into it, so none is left dangling. The image field must
// be null or come from malloc, as free is called on it unseen; a second call does no harm because
// the field is null by then.
WIREBRIDGE_EXPORT int FwReset(FwImageInfo* info)
{
    if (!info)
        return 0;
    info->valid = 0;
    std::free(info->image);
    info->image = nullptr;
    info->signature = nullptr;
    info->detailInfo = nullptr;
    info->containerId = nullptr;
    info->signature2 = nullptr;
    info->signature4 = nullptr;
    info->signature6 = nullptr;
    info->signatureBefore7 = nullptr;
    info->imageSize = 0;
    info->detailInfoLength = 0;
    info->containerIdLength = 0;
    info->detail1[0] = 0;
    info->detail2[0] = 0;
    info->detail3[0] = 0;
    return 1;
}

WIREBRIDGE_EXPORT int FwInit(FwImageInfo* info, bool requireSignature, const char* path)
{
    if (!info || !path)
        return 0;
    std::vector<uint8_t> bytes;
    // On a read failure info is left untouched, with any earlier image still loaded.
    if (!fwinfo::readWholeFile(path, bytes))
        return 0;
    return FwInitFromBuffer(info, requireSignature, bytes.data(), long(bytes.size()));
}

}
