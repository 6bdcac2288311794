/*
 * Writes the two built-in reference files as tab-separated text. swatchelSpectra reads a chart's
 * spectra from a resource, referenceText derives L*a*b* from each one and lays out header, column
 * names and patch rows, and installMissing stores the text where no file exists yet. Failures
 * travel upward as an empty list, then an empty text and finally false.
 */
#include "SwatchelReferences.h"

#include "LabColorValue.h"
#include "Logger.h"
#include "ScannerLog.h"
#include "SpectralColorValue.h"
#include "WholeFile.h"
#include "WorkspaceUtilities.h"

#include <Quartzel.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QVector>

namespace {

// columns is both the row length written to the file and the divisor that turns a patch index into
// its name.
struct SwatchelChart {
    const char* resource;
    const char* fileName;
    const char* name;
    int columns;
};

// The position in the table is the chart kind, so the order must not change.
const SwatchelChart swatchelCharts[2] = {{":/text/swatchel24_spectral.cxf", "Swatchel24.txt", "Swatchel24", 6},
                                         {":/text/swatchelSG_spectral.cxf", "SwatchelSG.txt", "SwatchelSG", 14}};

// The spectra of a chart's resource, in document order.
QVector<QVector<double>> swatchelSpectra(const char* resource)
{
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    KZRStatus status = KZR_SUCCESS;
    QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    QVector<QVector<double>> spectra;
    QuvUniStringRef group = QuvUniStringCreate("Measurement");
    if (stream && QuvCxf3ReadStream(stream, text.constData(), &status)) {
        QuvColorRef* colors = nullptr;
        int count = 0;
        QuvCxf3GetColors(stream, group, &colors, &count, &status);
        // The status is tested in the loop condition, so a failed query yields an empty list.
        for (int i = 0; status == KZR_SUCCESS && colors && i < count; ++i) {
            QVector<double> values(QuvColorGetNumberOfCoordinates(colors[i], nullptr));
            QuvColorGetCoordinates(colors[i], values.data(), nullptr);
            spectra.append(values);
        }
    }
    QuvUniStringRelease(group);
    QuvCxf3CloseStream(stream, &status);
    return spectra;
}

QString swatchelNumber(double value)
{
    return QString::number(value, 'f', 4);
}

}

QString SwatchelReferences::referenceText(int kind)
{
    if (kind < 0 || kind > 1)
        return QString();
    const SwatchelChart& chart = swatchelCharts[kind];
    const QVector<QVector<double>> spectra = swatchelSpectra(chart.resource);
    // 36 values are the bands from 380 to 730 nm in steps of 10: (730 - 380) / 10 + 1.
    if (spectra.isEmpty() || spectra.first().size() != 36)
        return QString();
    QString text;
    QTextStream out(&text);
    out << "LGOROWLENGTH\t" << chart.columns << "\n";
    out << "ORIGINATOR\t\"" << chart.name << " reference, synthetic data\"\n";
    out << "DESCRIPTOR\t\"Synthetic reference: CIE test colour samples 1-14, six neutral greys and invented smooth "
           "spectra; not a measured chart\"\n";
    out << "ILLUMINATION_NAME\t\"D50\"\nOBSERVER_ANGLE\t\"2\"\n";
    // 41 fields are the five named here plus the 36 spectral columns added by the loop.
    out << "NUMBER_OF_FIELDS\t41\nBEGIN_DATA_FORMAT\nSampleID\tSAMPLE_NAME\tLAB_L\tLAB_A\tLAB_B";
    for (int nm = 380; nm <= 730; nm += 10)
        out << "\tnm" << nm;
    out << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t" << spectra.size() << "\nBEGIN_DATA\n";
    for (int i = 0; i < spectra.size(); ++i) {
        Quvx::SpectralColorValue spectrum(spectra[i], CALIBRATION_STANDARD_UNKNOWN);
        Quvx::LabColorValue lab;
        // Illuminant and observer must match the D50 and 2 degree written in the header above. One
        // failed conversion discards the whole text.
        if (!spectrum.convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
            return QString();
        // Letter for the row, number for the column, counted from 1. With 14 columns, index 15
        // gives row 1 and column 2, so B2, beside the sample ID 16.
        const QString name = QChar(QLatin1Char('A' + i / chart.columns)) + QString::number(i % chart.columns + 1);
        out << (i + 1) << "\t" << name << "\t" << swatchelNumber(lab.L()) << "\t" << swatchelNumber(lab.a()) << "\t"
            << swatchelNumber(lab.b());
        for (double value : spectra[i])
            out << "\t" << swatchelNumber(value);
        out << "\n";
    }
    out << "END_DATA\n";
    out.flush();
    return text;
}

bool SwatchelReferences::installMissing()
{
    bool written = true;
    for (int kind = 0; kind < 2; ++kind) {
        const QString folder = WorkspaceUtilities::scannerReferenceFolder(kind);
        const QString path = folder + QLatin1Char('/') + QLatin1String(swatchelCharts[kind].fileName);
        // An existing file is left as it is, even if its content differs from the built-in text.
        if (QFileInfo::exists(path))
            continue;
        const QString text = referenceText(kind);
        const bool ok = !text.isEmpty() && QDir().mkpath(folder) && WholeFile::writeText(path, text);
        if (!ok)
            scannerLog()->error(LOG_LOCATION, QStringLiteral("Cannot write the built-in reference %1").arg(path));
        written = written && ok;
    }
    return written;
}
