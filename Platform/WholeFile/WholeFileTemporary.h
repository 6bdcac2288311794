#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How every file the program writes for a user is replaced whole, in plain
// C++ so that the engine and the image library use it too (WholeFile.h builds
// the program's Qt calls on it). The new content goes to a temporary beside
// the target, named "<target name>.part" and six letters or digits (a long
// name is cut and marked with its hash, so the temporary's name stays within
// the file system's limit). The temporary is locked while its save runs; it
// is renamed over the target only when every byte and the sync to disk
// succeeded, and removed otherwise. The temporaries of earlier saves of the
// same target that nobody holds any more (a save killed half-way) are
// removed when the next one starts.
namespace WholeFile {

// Where a save failed, with the system's error number.
struct Failure {
    enum Step { None, Open, Write, Commit };
    Step step = None;
    int error = 0;
};

// A link in the target's place: followed (the file it names is replaced,
// the link stays) or replaced by the new file.
enum class Links { Follow, Replace };

// One save of one target.
class Temporary {
public:
    explicit Temporary(const std::string& target, Links links = Links::Follow);
    // Removes the temporary unless it was committed.
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // False when no temporary could be made (see failure()).
    bool isOpen() const { return descriptor_ >= 0; }
    // The temporary, for a library that opens a file by name to write it.
    const std::string& path() const { return path_; }
    // The file replaced: the target, or the file its links lead to.
    const std::string& target() const { return target_; }

    // Appends the bytes; false, with the temporary removed, when not all of them were written.
    bool write(const void* data, size_t size);
    // Syncs the temporary to disk; false, with the temporary removed, when that failed.
    bool sync();
    // Syncs the temporary to disk, gives it the old file's permissions and
    // renames it over the target. False, with the temporary removed and the
    // target as it was, when any step failed.
    bool commit();
    const Failure& failure() const { return failure_; }

private:
    bool fail(Failure::Step step, int error);
    void discard();

    std::string target_;
    std::string path_;
    int descriptor_ = -1;
    bool replacesFile_ = false;
    unsigned mode_ = 0;
    Failure failure_;
};

// The bytes as the whole new content of the target.
bool replace(const std::string& target, const void* data, size_t size, Failure* failure = nullptr,
             Links links = Links::Follow);

// One target of replaceAll and its new content.
struct Replacement {
    std::string target;
    const void* data = nullptr;
    size_t size = 0;
};

// The targets replaced together or not at all. Every temporary is written
// and synced before the first rename; the old files keep a second name (a
// temporary's of their target) until every rename succeeded, and a failed
// rename puts them back. False with the index of the target that failed and
// the failure; the old files and no temporary are left then.
bool replaceAll(const std::vector<Replacement>& files, size_t* failed = nullptr, Failure* failure = nullptr,
                Links links = Links::Follow);

// The name itself when it has at most maxBytes bytes; else its start, cut on
// a character boundary, "~", eight hex digits of a hash of the whole name and
// its extension (when short), together maxBytes bytes at most.
std::string fittingName(const std::string& name, size_t maxBytes);

// The longest file name the folder's file system takes (255 when it does not say).
size_t longestName(const std::string& folder);

}
