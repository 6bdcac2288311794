#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PalimorTest {

// A full disk, simulated in-process: while the limit holds, a write that
// would make any file of this process larger than `bytes` fails with EFBIG
// (SIGXFSZ is ignored meanwhile, so the process is not killed).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// The points at which the disk fills up during a save, for the rows of a
// data-driven test: no room, room for half the new file, room for all of it
// but one byte (percent -1).
struct Room {
    const char* name;
    int percent;
};
inline const Room Rooms[] = {{"no room", 0}, {"room for half", 50}, {"room for all but one byte", -1}};

// The file-size limit that leaves that room for a new file of `size` bytes.
inline rlim_t limitFor(qint64 size, int percent)
{
    return rlim_t(percent < 0 ? size - 1 : size * percent / 100);
}

// Runs the save in a child process that dies in the middle of its write:
// SIGXFSZ once a file would grow past `bytes` stands for a kill -9 at that
// moment. True when the child died so.
inline bool killedWhileWriting(rlim_t bytes, const std::function<void()>& save)
{
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{bytes, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        save();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// A file's bytes; "<missing>" when it cannot be read.
inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The files of a folder, hidden ones too, by name: what a save left beside its file.
inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}
