/*
 * Carries a patch location into and out of an engine colour as a user map of texts. read() fetches
 * the map and turns its texts back into numbers through numberOf() and textOf(); write() fills a
 * new map through addValue() and attaches it as the last step. Both directions share keys(), so a
 * key changed there changes for reading and writing alike. Engine failures are logged when
 * writing, while reading takes them as a missing location or value.
 */
#include "PatchLocation.h"

#include "ColorToolsLog.h"

namespace Quvx {

namespace {

// The map name and its keys, made once and never changed, so that threads
// may share them.
struct LocationKeys {
    QuvUniStringRef location = QuvUniStringCreate("Location");
    QuvUniStringRef row = QuvUniStringCreate("Row");
    QuvUniStringRef column = QuvUniStringCreate("Column");
    QuvUniStringRef page = QuvUniStringCreate("Page");
    QuvUniStringRef sampleId = QuvUniStringCreate("SampleID");
    QuvUniStringRef sampleName = QuvUniStringCreate("SampleName");
};

const LocationKeys& keys()
{
    // A local static is initialised once even if several threads get here first. The keys have no
    // release, so they stay usable until the process ends.
    static const LocationKeys locationKeys;
    return locationKeys;
}

QString textOf(QuvNameValueMapRef map, QuvUniStringRef key)
{
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef value = QuvNameValueMapGetValue(map, key, &status);
    QString text;
    // A failed lookup and a missing value both leave the text empty, which numberOf() turns into
    // -1.
    if (status == KZR_SUCCESS && value)
        text = QString::fromUtf8(QuvUniStringToUtf8(value));
    // fromUtf8 has copied the characters, so the engine string can go.
    QuvUniStringRelease(value);
    return text;
}

// -1 for an absent or empty value, 0 for a text that is no number.
int numberOf(QuvNameValueMapRef map, QuvUniStringRef key)
{
    const QString text = textOf(map, key);
    // "12" gives 12, an empty text -1, and "A3" gives 0 because toInt returns 0 when it cannot
    // convert.
    return text.isEmpty() ? -1 : text.toInt();
}

bool addValue(QuvNameValueMapRef map, QuvUniStringRef key, const QString& value, const QString& failure)
{
    QuvUniStringRef engineValue = QuvUniStringCreate(value.toUtf8().constData());
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapAddValue(map, key, engineValue, &status);
    // Released before the status is tested, so that the failure path lets go of the string too.
    QuvUniStringRelease(engineValue);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, failure.arg(status));
        return false;
    }
    return true;
}

}

PatchLocation::PatchLocation(_QuvColor* color)
{
    // The member defaults are in place before the read, so a colour without a map gives -1 for
    // every number. The assignment operator below keeps the former values in that case.
    read(color);
}

PatchLocation& PatchLocation::operator=(_QuvColor* color)
{
    read(color);
    return *this;
}

void PatchLocation::init()
{
    *this = PatchLocation();
}

bool PatchLocation::read(_QuvColor* color)
{
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvColorGetUserMap(color, keys().location, &status);
    if (status != KZR_SUCCESS || !map) {
        QuvNameValueMapRelease(map);
        return true;
    }
    // Once a map is found all five fields are overwritten: a key it lacks gives -1 or an empty
    // name, not the former value.
    row = numberOf(map, keys().row);
    column = numberOf(map, keys().column);
    page = numberOf(map, keys().page);
    sampleId = numberOf(map, keys().sampleId);
    sampleName = textOf(map, keys().sampleName);
    QuvNameValueMapRelease(map);
    return true;
}

bool PatchLocation::write(_QuvColor* color) const
{
    // Nothing to write counts as success, and a map the colour already has stays. sampleId is not
    // tested: an unset one is written as "-1" and read back as -1.
    if (page == -1 || row == -1 || column == -1)
        return true;
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
    if (status != KZR_SUCCESS || !map) {
        logError(LOG_LOCATION, QStringLiteral("PatchLocation::addLocation(): QuvNameValueMapCreate() failed. Error=%1.")
                                   .arg(status));
        return false;
    }
    // The chain stops at the first value that fails, and the map is then not attached, so the
    // colour does not get half a location.
    const bool added =
        addValue(map, keys().row, QString::number(row),
                 QStringLiteral("PatchLocation::addLocation(): QuvNameValueMapAddValue(row) failed. Error=%1."))
        && addValue(map, keys().column, QString::number(column),
                    QStringLiteral("PatchLocation::addLocation(): QuvNameValueMapAddValue(column) failed. Error=%1."))
        && addValue(map, keys().page, QString::number(page),
                    QStringLiteral("PatchLocation::addLocation(): QuvNameValueMapAddValue(page) failed. Error=%1."))
        && addValue(map, keys().sampleId, QString::number(sampleId),
                    QStringLiteral("PatchLocation::addLocation(): QuvNameValueMapAddValue(sampleId) failed. Error=%1."))
        && addValue(map, keys().sampleName, sampleName,
                    QStringLiteral("PatchLocation::addLocation(): QuvNameValueMapAddValue(sampleName) failed. Error=%1."));
    if (added) {
        // Replaces a "Location" map the colour had.
        QuvColorAddUserMap(color, keys().location, map, &status);
        if (status != KZR_SUCCESS)
            logError(LOG_LOCATION,
                     QStringLiteral("PatchLocation::addLocation(): QuvColorAddUserMap() failed. Error=%1.").arg(status));
    }
    QuvNameValueMapRelease(map);
    // addValue() keeps a status of its own, so status alone would still show the success of
    // creating the map after a failed value; both have to be tested.
    return added && status == KZR_SUCCESS;
}

}
