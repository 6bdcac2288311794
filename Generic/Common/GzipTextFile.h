#pragma once

#include <QString>

// The decompressed text of a gzip file: at most its first 1 MiB, up to the
// first zero byte, as UTF-8. False, with an empty text, when the file cannot
// be opened or yields no data.
bool readGzipTextFile(const QString& path, QString* text);
