#pragma once

#include <QList>
#include <QObject>
#include <QString>

class LinkProfileReader;

// Turns a device-link profile into a PostScript job that stores a
// colour-rendering file on the printer and adds it as a colour mode. The job
// text comes from a template in the resources with the link's tables filled in.
class VCDUtil : public QObject
{
public:
    static VCDUtil* instance();

    // Writes the job for the link; false (and no file) when anything fails.
    bool exportLink(const QString& linkPath, const QString& outputPath);
    // Fills the template's placeholders from the open link; the text stays
    // unchanged when the link's tables cannot be read.
    bool fillTemplate(QString& text, const QString& outputPath, const LinkProfileReader& reader);
    // Entries of n values as blank-separated eight-digit hex numbers, 24 to a line.
    static QString renderTable(const QList<double>& values, int channels);
    // One bracketed group per channel of every n-th value, 24 values to a line.
    static QString encodeTable(const QList<double>& values, int channels);

private:
    VCDUtil() = default;
};
