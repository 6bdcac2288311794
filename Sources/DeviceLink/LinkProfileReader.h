#pragma once

#include <Quartzel.h>

#include <QList>
#include <QObject>
#include <QString>

// Reads a device-link profile back through the colour engine: its input and
// output colour spaces, input curves and rendered table. Holds one open link
// at a time; failures go to "LinkLog.txt" and answer false.
class LinkProfileReader : public QObject
{
public:
    LinkProfileReader() = default;
    ~LinkProfileReader() override;
    LinkProfileReader(const LinkProfileReader&) = delete;
    LinkProfileReader& operator=(const LinkProfileReader&) = delete;

    // False without a log line when no file is there; closes a link opened before.
    bool open(const QString& path);
    // True when nothing is open; the link is forgotten in any case.
    bool close();

    // 29 (none) without an open link.
    QuvColorSpace inputColorSpace() const;
    QuvColorSpace outputColorSpace() const;
    // 4 for CMYK, 3 for RGB, else -1.
    int inputChannelCount() const;
    // 4 for CMYK, else -1.
    int outputChannelCount() const;

    // Replace the list with the engine's values; on failure it stays as it was.
    bool inputCurves(QList<double>& values) const;
    bool renderedTable(QList<double>& values, int& gridPoints) const;

private:
    QuvLinkRef m_link = nullptr;
};
