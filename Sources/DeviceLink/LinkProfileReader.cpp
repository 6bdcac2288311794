/*
 * Opens a device-link profile through the colour engine and reads its colour spaces, input curve
 * and rendered table. One engine handle, m_link, is shared by all methods: open sets it, close and
 * the destructor give it back, and the getters need it. Curve and table reads check the handle
 * with isOpen and pass the engine's answer through takeValues, which logs failures.
 */
#include "LinkProfileReader.h"

#include "Logger.h"
#include "TextConversions.h"

#include <QFileInfo>

namespace LinkProfileReaderDetail {

constexpr QuvColorSpace RgbSpace = 5;
constexpr QuvColorSpace CmykSpace = 9;
// Returned as the colour space when no link is open.
constexpr QuvColorSpace NoSpace = 29;

Logger* linkLog()
{
    return Logger::getInstance(QStringLiteral("LinkLog.txt"));
}

QString location(int line)
{
    return QStringLiteral("Sources/LinkProfileReader:%1").arg(line);
}

// Declared ahead because takeValues calls it before its definition.
void copyValues(const double* values, int count, QList<double>& list);

bool isOpen(QuvLinkRef link, int line)
{
    if (!link)
        linkLog()->error(location(line), QStringLiteral("Link profile is not open."));
    return link != nullptr;
}

// The engine's values into the list when the call went well; the reason in the log otherwise.
bool takeValues(bool read, KZRStatus status, const double* values, int count, QList<double>& list, const char* what,
                int line)
{
    // Both the return value and the status must report success. On failure the caller's list keeps
    // its former content.
    if (!read || status != KZR_SUCCESS) {
        linkLog()->error(location(line), QStringLiteral("Failed to read the %1. Error code: %2")
                                           .arg(QLatin1String(what))
                                           .arg(status));
        return false;
    }
    copyValues(values, count, list);
    return true;
}

void copyValues(const double* values, int count, QList<double>& list)
{
    // Replaces what the list held, and copies the values so the list does not depend on the
    // engine's pointer.
    list.clear();
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(values[i]);
}

}

LinkProfileReader::~LinkProfileReader()
{
    if (m_link) {
        KZRStatus status = KZR_SUCCESS;
        QuvLinkClose(m_link, &status);
    }
}

bool LinkProfileReader::open(const QString& path)
{
    // Checked before the old link is closed, so a missing file leaves a link that is already open
    // in place.
    if (!QFileInfo::exists(path))
        return false;
    if (m_link) {
        KZRStatus status = KZR_SUCCESS;
        QuvLinkClose(m_link, &status);
        m_link = nullptr;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef enginePath = toUniString(path);
    m_link = QuvLinkOpen(enginePath, &status);
    // The engine string is released whether or not the link could be opened.
    QuvUniStringRelease(enginePath);
    if (m_link && status == KZR_SUCCESS)
        return true;
    LinkProfileReaderDetail::linkLog()->error(LinkProfileReaderDetail::location(35),
                                          QStringLiteral("Failed to open the link profile. Error code: %1").arg(status));
    return false;
}

// Having nothing open counts as success, so calling it twice is harmless. The handle is cleared
// even when the engine reports an error, which keeps the destructor from closing it again.
bool LinkProfileReader::close()
{
    if (!m_link)
        return true;
    KZRStatus status = KZR_SUCCESS;
    QuvLinkClose(m_link, &status);
    m_link = nullptr;
    return status == KZR_SUCCESS;
}

QuvColorSpace LinkProfileReader::inputColorSpace() const
{
    if (!m_link)
        return LinkProfileReaderDetail::NoSpace;
    KZRStatus status = KZR_SUCCESS;
    return QuvGetLinkInputColorSpace(m_link, &status);
}

QuvColorSpace LinkProfileReader::outputColorSpace() const
{
    if (!m_link)
        return LinkProfileReaderDetail::NoSpace;
    KZRStatus status = KZR_SUCCESS;
    return QuvGetLinkOutputColorSpace(m_link, &status);
}

// Only the two known spaces have a count: code 9 gives 4 channels and code 5 gives 3. Callers must
// handle -1 before using the result as a size.
int LinkProfileReader::inputChannelCount() const
{
    if (!m_link)
        return -1;
    switch (inputColorSpace()) {
    case LinkProfileReaderDetail::CmykSpace:
        return 4;
    case LinkProfileReaderDetail::RgbSpace:
        return 3;
    default:
        return -1;
    }
}

// Only CMYK output is counted; an RGB output gives -1 here, unlike on the input side.
int LinkProfileReader::outputChannelCount() const
{
    return m_link && outputColorSpace() == LinkProfileReaderDetail::CmykSpace ? 4 : -1;
}

bool LinkProfileReader::inputCurves(QList<double>& values) const
{
    if (!LinkProfileReaderDetail::isOpen(m_link, 87))
        return false;
    const double* data = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    const bool read = QuvGetLinkInputCurve(m_link, &data, &count, &status);
    return LinkProfileReaderDetail::takeValues(read, status, data, count, values, "input curve", 98);
}

bool LinkProfileReader::renderedTable(QList<double>& values, int& gridPoints) const
{
    if (!LinkProfileReaderDetail::isOpen(m_link, 117))
        return false;
    const double* data = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    // The engine gets gridPoints directly, outside the check in takeValues, so its value counts
    // only when the method returns true.
    const bool read = QuvGetLinkRenderedData(m_link, &data, &count, &gridPoints, &status);
    return LinkProfileReaderDetail::takeValues(read, status, data, count, values, "look up table", 128);
}
