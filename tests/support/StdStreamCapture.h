/*
 * Points file descriptors 1 and 2 at files in a temporary folder while a callback runs, then
 * restores them and reads the files back. Working on descriptors also catches output that bypasses
 * stdio, such as that of child processes inheriting them.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace PalimorTest {

// What a call writes to the process's standard output and error streams
// (file descriptors 1 and 2), and what it returned.
struct StdStreams {
    QByteArray out;
    QByteArray err;
    int result = 0;
};

inline StdStreams captureStdStreams(const std::function<int()>& call)
{
    QTemporaryDir folder;
    const QByteArray outPath = QFile::encodeName(folder.filePath(QStringLiteral("stdout.txt")));
    const QByteArray errPath = QFile::encodeName(folder.filePath(QStringLiteral("stderr.txt")));
    // Text buffered before the call must leave through the old streams, or it would land in the
    // capture.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    std::FILE* outFile = std::fopen(outPath.constData(), "w");
    std::FILE* errFile = std::fopen(errPath.constData(), "w");
    dup2(fileno(outFile), 1);
    dup2(fileno(errFile), 2);
    StdStreams streams;
    streams.result = call();
    // Flushed while still redirected, so that the call's buffered text reaches the files.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    std::fclose(outFile);
    std::fclose(errFile);
    QFile out(QFile::decodeName(outPath));
    QFile err(QFile::decodeName(errPath));
    if (out.open(QIODevice::ReadOnly))
        streams.out = out.readAll();
    if (err.open(QIODevice::ReadOnly))
        streams.err = err.readAll();
    return streams;
}

}
