/*
 * Writes a file's new content into a temporary beside it and renames that over the target. A
 * Temporary checks the target, sweeps up leftovers, then creates and locks its file in the
 * constructor; write(), sync() and commit() work on that one descriptor, and a negative
 * descriptor_ marks a save that is over, by commit or by failure. replace() runs the sequence for
 * one target; replaceAll() readies all temporaries before the first rename and keeps second names
 * of the old files for undoing. Locks taken with flock tell running saves from abandoned ones.
 */
#include "WholeFileTemporary.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {
namespace {

constexpr char PartMark[] = ".part";
constexpr size_t RandomLength = 6;
// sizeof counts the closing NUL, hence the - 1: a temporary's name is 5 + 6 = 11 bytes longer than
// its base.
constexpr size_t PartLength = sizeof(PartMark) - 1 + RandomLength;
constexpr char RandomCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// On a file system without locks a temporary is taken for a leftover only
// when nothing has written to it for this long.
constexpr time_t UnlockableLeftoverAge = 60 * 60;

// An empty result would turn folder + "/" + name into a path at the root, hence "." for a bare
// name.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of links leads to; the path itself when it is no link.
std::string followLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof(link));
        // readlink gives -1 for anything but a link, the usual way out. It cuts a long text
        // silently, so a length that fills the buffer may be incomplete and is not followed.
        if (length <= 0 || size_t(length) >= sizeof(link))
            return path;
        const std::string next(link, size_t(length));
        // A relative link counts from its own folder: "/x/a" naming "b/c" leads to "/x/b/c".
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return path;
}

std::string randomPart()
{
    // One generator for each thread, so no state is shared. A name drawn twice does no harm:
    // O_EXCL and link() refuse it and the callers draw again.
    thread_local std::mt19937_64 generator(std::random_device{}() ^ (uint64_t(getpid()) << 32)
                                           ^ uint64_t(std::time(nullptr)));
    std::string text(RandomLength, '0');
    for (char& c : text)
        c = RandomCharacters[generator() % (sizeof(RandomCharacters) - 1)];
    return text;
}

// 32-bit FNV-1a; the multiplication wraps on purpose. A name must give the same value in every
// run, or leftovers of a shortened name would no longer be recognised.
uint32_t hashOf(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash;
}

// For the base "a.xml" a match has 5 + 11 = 16 bytes, such as "a.xml.part0aZ9bC". The length is
// tested first, which keeps the compare at base.size() in range.
bool isTemporaryOf(const std::string& name, const std::string& base)
{
    if (name.size() != base.size() + PartLength || name.compare(0, base.size(), base) != 0
        || name.compare(base.size(), sizeof(PartMark) - 1, PartMark) != 0)
        return false;
    return std::all_of(name.end() - RandomLength, name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// The temporaries of earlier saves of the target that no save holds any more.
void removeLeftovers(const std::string& folder, const std::string& base)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        if (!isTemporaryOf(entry->d_name, base))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        // O_NONBLOCK keeps a FIFO of that name from blocking the open; O_NOFOLLOW makes the open
        // fail on a link.
        const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat held {};
        bool leftover = false;
        if (fstat(descriptor, &held) == 0 && S_ISREG(held.st_mode)) {
            // The system drops a lock when its holder dies, so one that can be had here means no
            // running save owns the file. EWOULDBLOCK means somebody holds it; after any other
            // error the age decides.
            if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
                leftover = true;
            else if (errno != EWOULDBLOCK)
                leftover = std::time(nullptr) - held.st_mtime > UnlockableLeftoverAge;
        }
        // The name may have passed to another file since the open; without the device and inode
        // test the unlink could hit a file that was never checked.
        struct stat named {};
        if (leftover && lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            unlink(path.c_str());
        // The lock goes only after the unlink, so a save that made this file and locks it next
        // sees a link count of 0.
        close(descriptor);
    }
    closedir(listing);
}

}

// With maxBytes 244, a 300-byte name ending in ".xml" keeps its first 244 - 9 - 4 = 231 bytes,
// followed by the 9 of the mark and the 4 of the extension.
std::string fittingName(const std::string& name, size_t maxBytes)
{
    if (name.size() <= maxBytes)
        return name;
    char mark[16];
    std::snprintf(mark, sizeof(mark), "~%08x", unsigned(hashOf(name)));
    const size_t markLength = 9;
    const size_t dot = name.rfind('.');
    std::string extension = dot != std::string::npos && dot > 0 && name.size() - dot <= 16 ? name.substr(dot) : "";
    // At least one byte of the name must stay beside the mark, so ".xml" is kept only from 9 + 4 +
    // 1 = 14 bytes up.
    if (maxBytes < markLength + extension.size() + 1)
        extension.clear();
    if (maxBytes < markLength + 1)
        return std::string(mark + 1, std::min<size_t>(maxBytes, 8));
    size_t cut = maxBytes - markLength - extension.size();
    // Not inside a character: name[cut] is the first byte left out.
    while (cut > 0 && (uint8_t(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut) + mark + extension;
}

size_t longestName(const std::string& folder)
{
    // pathconf gives -1 both for an error and for "no limit".
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? size_t(longest) : 255;
}

// The checks that refuse a target run before anything is swept or created, so a refused save
// leaves the folder as it was.
Temporary::Temporary(const std::string& target, Links links)
    : target_(links == Links::Follow ? followLinks(target) : target)
{
    if (target_.empty() || target_.back() == '/') {
        fail(Failure::Open, EISDIR);
        return;
    }
    struct stat existing {};
    if (lstat(target_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            fail(Failure::Open, EISDIR);
            return;
        }
        // A device or a FIFO is not replaced by a file.
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
            fail(Failure::Open, EINVAL);
            return;
        }
        if (S_ISREG(existing.st_mode)) {
            // rename() asks for rights on the folder, not on the file, so without this check a
            // read-only file would be replaced.
            if (access(target_.c_str(), W_OK) != 0) {
                fail(Failure::Open, errno);
                return;
            }
            replacesFile_ = true;
            mode_ = existing.st_mode & 07777;
        }
    }
    const std::string folder = folderOf(target_);
    const size_t longest = longestName(folder);
    // With a limit of 255 the base gets 255 - 11 = 244 bytes. keepOldFile() computes the same
    // base, so this sweep finds its files too.
    const std::string base = fittingName(nameOf(target_), longest > PartLength + 1 ? longest - PartLength : 1);
    removeLeftovers(folder, base);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + base + PartMark + randomPart();
        // Private until it is complete; the old file's permissions are given at the commit.
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacesFile_ ? 0600 : 0666);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            fail(Failure::Open, errno);
            return;
        }
        // Another save that is clearing leftovers may have taken it before the lock: it goes.
        struct stat own {};
        const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        // A busy lock or a link count of 0 means a sweep came between the open and the flock.
        // Bytes written to an unlinked file would have no name to rename, so another is made.
        if (!locked || fstat(descriptor, &own) != 0 || own.st_nlink == 0) {
            close(descriptor);
            continue;
        }
        descriptor_ = descriptor;
        path_ = path;
        return;
    }
    fail(Failure::Open, EEXIST);
}

Temporary::~Temporary()
{
    discard();
}

bool Temporary::write(const void* data, size_t size)
{
    if (!isOpen())
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A write may take only part of the bytes, and the loop goes on with the rest. A result of
        // 0 could repeat for ever and is reported as a full disk.
        const ssize_t written = ::write(descriptor_, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(Failure::Write, written < 0 ? errno : ENOSPC);
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

bool Temporary::commit()
{
    if (!isOpen())
        return false;
    // A full disk may show only here, when the file system allocates the written blocks.
    if (fdatasync(descriptor_) != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fail(Failure::Write, errno);
    if (replacesFile_)
        (void)fchmod(descriptor_, mode_t(mode_));
    // Both names are in one folder, so the rename swaps the file in a single step. The descriptor
    // is closed only afterwards: the lock has to last as long as the temporary's own name.
    if (::rename(path_.c_str(), target_.c_str()) != 0)
        return fail(Failure::Commit, errno);
    close(descriptor_);
    descriptor_ = -1;
    return true;
}

bool Temporary::sync()
{
    if (!isOpen())
        return false;
    // These three errors say that the file cannot be synced at all, not that bytes were lost, so
    // the save goes on.
    if (fdatasync(descriptor_) != 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fail(Failure::Write, errno);
    return true;
}

// The error arrives by value, before the unlink and close in discard() can change errno. In the
// constructor descriptor_ is still -1 and discard() does nothing.
bool Temporary::fail(Failure::Step step, int error)
{
    failure_.step = step;
    failure_.error = error;
    discard();
    return false;
}

void Temporary::discard()
{
    if (descriptor_ < 0)
        return;
    // Removed while still locked, so that no other save takes it for its own.
    unlink(path_.c_str());
    close(descriptor_);
    descriptor_ = -1;
}

bool replace(const std::string& target, const void* data, size_t size, Failure* failure, Links links)
{
    Temporary temporary(target, links);
    const bool replaced = temporary.isOpen() && temporary.write(data, size) && temporary.commit();
    if (failure)
        *failure = temporary.failure();
    return replaced;
}

namespace {

// Copies the file's bytes into a new file; false, with nothing left, on any failure.
bool copyInto(const std::string& source, const std::string& copy)
{
    const int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    const int to = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        close(from);
        return false;
    }
    char buffer[65536];
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        ssize_t done = 0;
        while (copied && done < got) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            copied = put > 0;
            done += put > 0 ? put : 0;
        }
        if (!copied)
            break;
    }
    close(from);
    // Some file systems report a failed write only at the close, so the copy counts only after it.
    if (close(to) != 0)
        copied = false;
    if (!copied)
        unlink(copy.c_str());
    return copied;
}

// A second name for the target's file, named as its temporaries are (so a
// save killed meanwhile leaves a leftover the next save removes): a hard
// link, else a copy. Empty when there is no such file or nothing could be made.
std::string keepOldFile(const std::string& target)
{
    struct stat existing {};
    if (lstat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
        return std::string();
    const std::string folder = folderOf(target);
    const size_t longest = longestName(folder);
    const std::string base = fittingName(nameOf(target), longest > PartLength + 1 ? longest - PartLength : 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + base + PartMark + randomPart();
        // The old bytes live on under the second name when a later rename takes the target's name
        // from them. Errors other than a taken name, such as a file system without hard links,
        // lead to the copy.
        if (::link(target.c_str(), path.c_str()) == 0)
            return path;
        if (errno == EEXIST)
            continue;
        return copyInto(target, path) ? path : std::string();
    }
    return std::string();
}

}

bool replaceAll(const std::vector<Replacement>& files, size_t* failed, Failure* failure, Links links)
{
    const auto failAt = [&](size_t index, const Failure& what) {
        if (failed)
            *failed = index;
        if (failure)
            *failure = what;
        return false;
    };
    // Held by pointer because a Temporary can be neither copied nor moved. An early return
    // destroys those made so far, and their destructors remove the files.
    std::vector<std::unique_ptr<Temporary>> temporaries;
    for (size_t i = 0; i < files.size(); ++i) {
        auto temporary = std::make_unique<Temporary>(files[i].target, links);
        if (!temporary->isOpen() || !temporary->write(files[i].data, files[i].size) || !temporary->sync())
            return failAt(i, temporary->failure());
        temporaries.push_back(std::move(temporary));
    }
    // Both lists run parallel to temporaries. An empty kept entry does not say whether the target
    // was there before; existed does, and only a target that was not there may be removed on undo.
    std::vector<std::string> kept;
    std::vector<bool> existed;
    for (const auto& temporary : temporaries) {
        struct stat old {};
        existed.push_back(lstat(temporary->target().c_str(), &old) == 0);
        kept.push_back(keepOldFile(temporary->target()));
    }
    const auto dropKept = [&kept] {
        for (const std::string& path : kept) {
            if (!path.empty())
                unlink(path.c_str());
        }
    };
    for (size_t i = 0; i < temporaries.size(); ++i) {
        if (temporaries[i]->commit())
            continue;
        const Failure what = temporaries[i]->failure();
        // When the third of four renames fails, the first two are undone here; commit() has
        // already removed the third's temporary, and the fourth's goes with the vector.
        for (size_t j = 0; j < i; ++j) {
            const std::string& target = temporaries[j]->target();
            if (!kept[j].empty()) {
                // The rename uses up the second name, so its entry is cleared and dropKept()
                // passes it over.
                if (::rename(kept[j].c_str(), target.c_str()) == 0)
                    kept[j].clear();
            } else if (!existed[j]) {
                unlink(target.c_str());
            }
        }
        dropKept();
        return failAt(i, what);
    }
    dropKept();
    return true;
}

}
