#include "GzipTextFile.h"


#include <vector>

#include <zlib.h>

bool readGzipTextFile(const QString& path, QString* text)
{
    constexpr unsigned bufferSize = 1048576;
    text->clear();
    gzFile file = gzopen(path.toUtf8().constData(), "rb");
    if (!file)
        return false;
    std::vector<char> buffer(bufferSize + 1, 0);
    const int count = gzread(file, buffer.data(), bufferSize);
    gzclose(file);
    if (count <= 0)
        return false;
    *text = QString::fromUtf8(buffer.data(), static_cast<int>(qstrnlen(buffer.data(), count)));
    return true;
}
