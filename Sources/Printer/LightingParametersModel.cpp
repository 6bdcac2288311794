/*
 * Manages the viewing illuminant of the lighting settings, which can be a CIE standard type, a
 * daylight temperature or a measured spectrum. Changes go through setIlluminant and are announced
 * with sgUpdateView. Saved measurements are .cxf files in the ambient folder, known by their file
 * names without suffix, and WorkflowSettings remembers the last one chosen. Settings loaded from a
 * file or a profile meet in deSerializeAndUpdate, which can also add a named spectrum to that
 * folder. The latest measured spectrum is held separately, so it can be brought back after another
 * illuminant was tried.
 */
#include "LightingParametersModel.h"
#include "WholeFile.h"

#include <AmbientMeasurementFile.h>
#include <CxfWrapper.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <StringsFactory.h>
#include <WorkflowSettings.h>
#include <WorkspaceUtilities.h>
#include <XYZColorValue.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>

namespace LightingParametersDetail {

// A function-local static is built on first use and then stays at one address, which is why
// viewingIlluminants() can hand out a pointer to it.
ViewingIlluminantMap& predefinedIlluminants()
{
    static ViewingIlluminantMap illuminants;
    return illuminants;
}

const QLatin1String ambientSuffix(".cxf");

QString translatedNone()
{
    return StringsFactory::getInstance()->none;
}

// The spectral value of a measured colour; null when it has none.
Quvx::SpectralColorValue* spectrumOf(const Quvx::MeasuredColorValue& measured)
{
    Quvx::ColorValue* value = nullptr;
    Quvx::SpectralColorValue* spectrum = nullptr;
    // The order matters: value is null until colorValue reports success, and only then is it
    // dereferenced.
    if (!measured.color().colorValue(kQuvColorSpace_Spectral, value) || !value->toSpectral(spectrum))
        return nullptr;
    return spectrum;
}

// A name that can stand as a file name in the ambient folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The numbers of the text, read as whitespace-separated decimals up to the
// first token that is not one.
QVector<double> numbersOf(const QString& text)
{
    // The C locale makes the decimal point independent of the user's settings. Skipping empty
    // parts matters because leading white space would otherwise give an empty token and end the
    // reading at once. "95.05 100 n/a 108.9" yields two numbers, a count that
    // readMeasurementFromAscii rejects.
    QVector<double> numbers;
    const QLocale c = QLocale::c();
    for (const QString& token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const float value = c.toFloat(token, &ok);
        if (!ok)
            break;
        numbers.append(double(value));
    }
    return numbers;
}

}

// Wrapper and lighting are optional: a null wrapper is replaced by the shared instance, a null
// lighting by the model's own record.
LightingParametersModel::LightingParametersModel(CxfWrapper* cxfWrapper, TestChartInfo* chart, LightingInfo* lighting,
                                                 QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper ? cxfWrapper : CxfWrapper::getInstance())
    , m_chart(chart)
    , m_lighting(lighting ? lighting : &m_ownLighting)
{
    // The table has to be filled before D50 is looked up, or value() would return a
    // default-constructed illuminant.
    initViewingIlluminants();
    setIlluminant(LightingParametersDetail::predefinedIlluminants().value(kQuvIlluminant_D50));
}

const ViewingIlluminantMap* LightingParametersModel::viewingIlluminants()
{
    return &LightingParametersDetail::predefinedIlluminants();
}

// Built once: the table never changes while the program runs.
void LightingParametersModel::initViewingIlluminants()
{
    ViewingIlluminantMap& illuminants = LightingParametersDetail::predefinedIlluminants();
    // The table is shared by all models, so only the first one constructed fills it.
    if (!illuminants.isEmpty())
        return;
    const QuvIlluminantType types[] = {kQuvIlluminant_D50, kQuvIlluminant_D65, kQuvIlluminant_A,
                                       kQuvIlluminant_F1,  kQuvIlluminant_F2,  kQuvIlluminant_F3,
                                       kQuvIlluminant_F7,  kQuvIlluminant_F8,  kQuvIlluminant_F9,
                                       kQuvIlluminant_F10, kQuvIlluminant_F11, kQuvIlluminant_F12};
    for (QuvIlluminantType type : types)
        illuminants.insert(type, ViewingIlluminant(type));
}

// Takes the name without suffix and joins the parts as they are, so the folder path must end in a
// separator.
QString LightingParametersModel::savedMeasurementPath(const QString& name)
{
    return WorkspaceUtilities::ambientMeasurementsFolderForVexa() + name + LightingParametersDetail::ambientSuffix;
}

int LightingParametersModel::illuminantKind() const
{
    return m_lighting->illuminant().kind();
}

int LightingParametersModel::standardIlluminantType() const
{
    return m_lighting->illuminant().illuminantType();
}

// An unknown type leaves the illuminant unchanged. The signal is sent even so, which lets a view
// return to the value in force.
void LightingParametersModel::setCieIlluminant(int type)
{
    const ViewingIlluminantMap& illuminants = LightingParametersDetail::predefinedIlluminants();
    const auto found = illuminants.constFind(static_cast<QuvIlluminantType>(type));
    if (found != illuminants.constEnd())
        setIlluminant(found.value());
    emit sgUpdateView();
}

double LightingParametersModel::daylightTemperature() const
{
    return m_lighting->illuminant().daylightTemperature();
}

void LightingParametersModel::setDaylightTemperature(double kelvin)
{
    // The argument's type picks the constructor: a double is a temperature, a QuvIlluminantType a
    // CIE standard.
    setIlluminant(ViewingIlluminant(kelvin));
    emit sgUpdateView();
}

// The order is whatever the file system gives, so the first name need not be the alphabetical
// first.
QStringList LightingParametersModel::savedMeasurementNames() const
{
    QStringList names = QDir(WorkspaceUtilities::ambientMeasurementsFolderForVexa()).entryList(QDir::Files, QDir::NoSort);
    for (QString& name : names)
        name.remove(LightingParametersDetail::ambientSuffix, Qt::CaseSensitive);
    return names;
}

// This query can write: if a measured illuminant is in use under a name other than the stored one,
// its name replaces the setting. For other kinds the stored name is returned, although that
// measurement is not in use.
QString LightingParametersModel::lastSavedMeasurementName()
{
    WorkflowSettings* settings = WorkflowSettings::instance();
    const QString stored = settings->lastIlluminantSelectionFile();
    const ViewingIlluminant& illuminant = m_lighting->illuminant();
    if (illuminant.kind() == ViewingIlluminant::MeasuredKind && illuminant.name() != stored) {
        settings->setLastIlluminantSelectionFile(illuminant.name());
        return illuminant.name();
    }
    return stored;
}

void LightingParametersModel::selectSavedMeasurement(const QString& name)
{
    const QString path = savedMeasurementPath(name);
    // A missing file or the translated "none" entry ends the call without a change or a signal.
    if (!QFile::exists(path) || name == LightingParametersDetail::translatedNone())
        return;
    QString text;
    Quvx::MeasuredColorValue measured(ILLUMINATION_AMBIENT, nullptr);
    double luminance = 0.0;
    if (!m_cxfWrapper->readCxfFile(path, text) || !m_cxfWrapper->deSerializeAttributesFromCxf(text, measured, luminance))
        return;
    WorkflowSettings* settings = WorkflowSettings::instance();
    if (const Quvx::SpectralColorValue* spectrum = LightingParametersDetail::spectrumOf(measured)) {
        ViewingIlluminant illuminant(Quvx::SpectralColorValue(spectrum->coordinates(), KOVA));
        // The name ties the illuminant to its file; lastSavedMeasurementName compares it with the
        // stored setting.
        illuminant.setName(name);
        setIlluminant(illuminant);
        settings->setLastIlluminantSelectionFile(name);
    } else {
        // The file was read but holds no spectrum, so the remembered choice falls back to "none"
        // while the current illuminant stays.
        settings->setLastIlluminantSelectionFile(LightingParametersDetail::translatedNone());
    }
    emit sgUpdateView();
}

// Only the base name is used, so the measurement is looked up in the ambient folder and not at the
// path given. completeBaseName strips just the last suffix: "desk.left.cxf" becomes "desk.left".
void LightingParametersModel::selectSavedMeasurementFile(const QString& fileName)
{
    if (fileName.endsWith(LightingParametersDetail::ambientSuffix, Qt::CaseInsensitive))
        selectSavedMeasurement(QFileInfo(fileName).completeBaseName());
}

// True from two files upwards. removeSavedMeasurement does not repeat this check, which leaves it
// to the caller.
bool LightingParametersModel::canRemoveSavedMeasurement() const
{
    return savedMeasurementNames().size() > 1;
}

bool LightingParametersModel::isSavedMeasurement() const
{
    return illuminantKind() == ViewingIlluminant::MeasuredKind;
}

void LightingParametersModel::removeSavedMeasurement(const QString& name)
{
    const QString path = savedMeasurementPath(name);
    if (!QFile::exists(path))
        return;
    QFile::remove(path);
    // Listed after the removal, so the deleted file cannot be picked as its own successor. The
    // signal at the end also covers an empty list, for which no measurement is selected.
    const QStringList names = savedMeasurementNames();
    if (!names.isEmpty())
        selectSavedMeasurement(names.first());
    emit sgUpdateView();
}

bool LightingParametersModel::hasMeasuredSpectrum() const
{
    return !m_measuredSpectrum.coordinates().isEmpty();
}

// Before anything has been measured the spectrum has no coordinates, and D50, the constructor's
// default, is used instead.
void LightingParametersModel::useMeasuredSpectrum()
{
    if (hasMeasuredSpectrum())
        setIlluminant(ViewingIlluminant(m_measuredSpectrum));
    else
        setIlluminant(LightingParametersDetail::predefinedIlluminants().value(kQuvIlluminant_D50));
    emit sgUpdateView();
}

void LightingParametersModel::setMeasuredIlluminant(const Quvx::MeasuredColorValue& measured)
{
    const Quvx::SpectralColorValue* spectrum = LightingParametersDetail::spectrumOf(measured);
    // On failure neither the illuminant nor the remembered spectrum changes, and no update is
    // signalled.
    if (!spectrum) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("LightingParametersView::onDone(): Measured color has no spectral data."));
        return;
    }
    setIlluminant(ViewingIlluminant(*spectrum));
    // Remembered so that useMeasuredSpectrum can return to it after a standard or daylight
    // illuminant was chosen.
    m_measuredSpectrum = *spectrum;
    emit sgUpdateView();
}

// The count of numbers decides the kind of value: 3 are read as XYZ, 36 as a spectrum, and any
// other count, 35 for instance, is an error. Only the caller's object is filled; the illuminant
// stays as it is.
bool LightingParametersModel::readMeasurementFromAscii(const QString& fileName, Quvx::MeasuredColorValue& measured)
{
    if (fileName.isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("LightingParametersModel::readMeasurementFromAscii(): Empty filename."));
        return false;
    }
    QFile file(fileName);
    // The document check comes before open, so a rejected file is not opened. That matters because
    // readAll below takes the whole contents into memory.
    if (!WholeFile::isReadableDocument(fileName, WholeFile::MaxDocumentBytes) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral("LightingParametersModel::readMeasurementFromAscii(): Error opening file '%1'.").arg(fileName));
        return false;
    }
    const QVector<double> numbers = LightingParametersDetail::numbersOf(QString::fromLatin1(file.readAll()));
    file.close();
    if (numbers.size() == 3) {
        measured.addColorValue(new Quvx::XYZColorValue(numbers));
    } else if (numbers.size() == 36) {
        measured.addColorValue(new Quvx::SpectralColorValue(numbers, KOVA));
    } else {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("LightingParametersModel::readMeasurementFromAscii(): "
                                                              "Unrecognized measurement, File='%1', coordinates=%2.")
                                                   .arg(fileName)
                                                   .arg(numbers.size()));
        return false;
    }
    emit sgAnimateUpdate(eWorkflowStep::LightingParameters);
    return true;
}

// Serialises before the target is touched, so a failure at that stage leaves an existing file as
// it was. When writing fails, the first log entry names the file and the second gives the cause.
bool LightingParametersModel::saveLightingSettings(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QString text = m_cxfWrapper->serializeViewIlluminantToCxf(m_lighting->illuminant());
    if (text.isEmpty()) {
        Logger::mainLog()->error(
            LOG_LOCATION, QStringLiteral("Could not save file, error serializing to cxf. filename: %1").arg(fileName));
        return false;
    }
    QString error;
    const bool written = WholeFile::writeText(fileName, text, &error);
    if (!written) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Could not save file, error opening file. filename: %1").arg(fileName));
        Logger::mainLog()->error(LOG_LOCATION, error);
    }
    return written;
}

// Reading and de-serializing fail separately, so the log tells an unreadable file from unusable
// contents.
bool LightingParametersModel::loadLightingSettings(const QString& fileName)
{
    QString text;
    if (!m_cxfWrapper->readCxfFile(fileName, text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to read Lighting Settings from file - %1").arg(fileName));
        return false;
    }
    if (!deSerializeAndUpdate(text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to de-serialize Lighting Settings from - %1").arg(fileName));
        return false;
    }
    return true;
}

bool LightingParametersModel::loadFromProfile(const QString& profilePath)
{
    const QString text = m_cxfWrapper->getCxfFromProfile(profilePath);
    // A profile that yields no text returns false without a log entry. Only text that cannot be
    // de-serialized is logged as an error.
    if (text.isEmpty())
        return false;
    if (!deSerializeAndUpdate(text)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to deSerialize and update from profile: %1").arg(profilePath));
        return false;
    }
    return true;
}

bool LightingParametersModel::deSerializeAndUpdate(const QString& text)
{
    // Works on a copy of the current illuminant, so text that fails to de-serialize leaves the
    // model untouched.
    ViewingIlluminant illuminant = m_lighting->illuminant();
    if (!m_cxfWrapper->deSerializeViewIlluminantFromCxf(text, illuminant))
        return false;
    setIlluminant(illuminant);
    // An illuminant without a name cannot be filed below, as isPlainFileName refuses an empty
    // name. Its spectrum is remembered here instead, where useMeasuredSpectrum finds it.
    if (illuminant.name().isEmpty())
        m_measuredSpectrum = illuminant.spectrum();
    emit sgAnimateUpdate(eWorkflowStep::LightingParameters);
    // A named spectrum of a document reappears among the saved measurements.
    if (illuminant.kind() == ViewingIlluminant::MeasuredKind &&
        LightingParametersDetail::isPlainFileName(illuminant.name())) {
        const QString path = savedMeasurementPath(illuminant.name());
        // A file already saved under this name is left alone, even if the document carries a
        // different spectrum.
        if (!QFile::exists(path)) {
            Quvx::MeasuredColorValue measured(ILLUMINATION_AMBIENT, nullptr);
            measured.addColorValue(new Quvx::SpectralColorValue(illuminant.spectrum()));
            saveAmbientMeasurementAsCxf(measured, path);
        }
    }
    emit sgUpdateView();
    return true;
}
