/*
 * Builds a colour quality report as one HTML document and sends it piece by piece to a text
 * stream. writeReport() drives the order: it first settles the colour mode and whether device
 * values exist, because the table headings depend on both, then writes head, header tables,
 * optional summary, measurement table and an optional footnote. Patches come from the table model
 * through DetailTable::PatchRole, while wedge type, workflow type and measuring conditions come
 * from application-wide models and pages. Those pages and the display reference source are static,
 * so all writers share them and they have to be set before a report is written. A patch that lacks
 * the colour data needed for its row ends the report with an Exception.
 */
#include "QADataReportWriter.h"

#include "CmykColorValue.h"
#include "ControlWedgeNames.h"
#include "DataAnalysisModel.h"
#include "DataAnalysisView.h"
#include "DetailDataMapper.h"
#include "DetailTableRoles.h"
#include "DisplayQAReferenceInfo.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "JapanColorWedges.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "StandardCriteria.h"
#include "UVPrimeColorValue.h"
#include "WorkflowModel.h"
#include "XYZColorValue.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTextCodec>
#include <QTextStream>

namespace QADataReportWriterDetail {

// Shared by all writers and null until setApplicationPages() is called. The readers test for null
// and fall back to placeholder texts or to condition -1.
DataAnalysisView* s_qaPage = nullptr;
DataAnalysisView* s_dataComparePage = nullptr;
// An empty std::function throws when called, so writeInformationRows() tests it before use.
QADataReportWriter::DisplayQAReferenceSource s_displayQAReference;

// Looks the text up in the "QObject" translation context at the moment of the call; without a
// translation the source text comes back unchanged.
QString kept(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Replaces every full stop in the text, not just those inside numbers. Pass only fragments whose
// markup has no dots of its own: a style size such as 0.5cm would become 0,5cm on a system with a
// decimal comma. The parameter is a copy, so the caller's string stays as it was.
QString localized(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// Fixed notation, padded with spaces on the left to at least six characters: 5.5 with two decimals
// gives "  5.50". Longer numbers are not cut. The decimal sign is still a full stop here;
// localized() changes it afterwards.
QString formatNumber(double value, int decimals)
{
    return QStringLiteral("%1").arg(value, 6, 'f', decimals, QLatin1Char(' '));
}

// Keeps what follows the last forward slash: "a/b/ref.txt" gives "ref.txt". Without a slash
// lastIndexOf() returns -1, so mid(0) returns the whole text; a path that ends in a slash gives an
// empty one.
QString fileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

const QString& degreeSign()
{
    static const QString sign = QString(QChar(0x00B0));
    return sign;
}

// Decides by the application's current workflow, not by the writer's own printerQA flag. The
// column headings and the rows both ask this function whether to add the XYZ and u'v' cells, so a
// change here affects both.
bool displayQALayout()
{
    const int type = WorkflowModel::getWorkflowType();
    return type == int(eWorkflowType::DisplayQA) || type == int(eWorkflowType::ProjectorQA);
}

// Returns null when the patch has no CMYK target or the value does not convert. hasDeviceColumns()
// relies on that null to detect missing device values, so absence must not become an exception
// here.
Quvx::CmykColorValue* cmykTarget(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    Quvx::CmykColorValue* cmyk = nullptr;
    if (patch.targetColor(kQuvColorSpace_CMYK, value) && value && value->toCmyk(cmyk))
        return cmyk;
    return nullptr;
}

// The RGB counterpart of cmykTarget(), with the same meaning of null.
Quvx::RgbColorValue* rgbTarget(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    Quvx::RgbColorValue* rgb = nullptr;
    if (patch.targetColor(kQuvColorSpace_RGB, value) && value && value->toRgb(rgb))
        return rgb;
    return nullptr;
}

// Marked noreturn so that callers can use their pointers after a failed check without a further
// return statement.
[[noreturn]] void fail(const QString& text)
{
    throw Exception(text);
}

// The L*a*b* value of the patch under the condition; side 0 is A, 1 is B.
Quvx::LabColorValue* measuredLab(const Quvx::Patch& patch, int condition, int side,
                                 Quvx::MeasuredColorValue*& measured)
{
    // Cleared first so that the caller never keeps a pointer from an earlier patch. On success it
    // refers to the whole measurement, which the row code needs again to look for XYZ or spectral
    // data.
    measured = nullptr;
    // The side number ends up in the message, so "[0]" points to a missing measurement in data set
    // A and "[1]" to one in B.
    if (!patch.measuredColor(static_cast<eIlluminationMode>(condition), measured) || !measured)
        fail(QStringLiteral("QADataReportWriter::addDataTableRecords(): measuredColor() failed [%1].").arg(side));
    Quvx::ColorValue* value = nullptr;
    Quvx::LabColorValue* lab = nullptr;
    if (!measured->color().colorValue(kQuvColorSpace_Lab, value) || !value || !value->toLab(lab) || !lab)
        fail(QStringLiteral("QADataReportWriter::addDataTableRecords(): colorValue(Lab) failed [%1].").arg(side));
    return lab;
}

} // namespace QADataReportWriterDetail

// The stream is used right here and kept as a plain pointer, so it must not be null and has to
// outlive the writer. The starting colour mode is 2 (CMYK) for an edition with the alternate style
// and 1 (RGB) otherwise, also when no edition facts exist; callers can overwrite the public member
// before writing.
QADataReportWriter::QADataReportWriter(QTextStream* stream)
    : stream(stream)
    , title(QADataReportWriterDetail::kept("Title"))
    , colorMode(EditionFacts::instance() && EditionFacts::instance()->useAlternateStyle() ? 2 : 1)
{
    using QADataReportWriterDetail::kept;
    // Has to match the charset declared in the document's meta tag and be set before any text is
    // written, or characters outside ASCII such as the degree sign could be misread.
    stream->setCodec("UTF-8");
    // The labels are translated once, at construction. A writer that exists while the language
    // changes keeps its old texts, so create a new one for the new language.
    m_pass = kept("Pass");
    m_fail = kept("Fail");
    m_test = kept("Test");
    m_tolerance = kept("Tolerance");
    m_measured = kept("Measured");
    m_status = kept("Status");
    m_reportSummary = kept("Report summary");
    m_patchSet = kept("Patch set");
    m_reference = kept("Reference");
    m_dataSet = kept("Data set");
    m_unknown = kept("[Unknown]");
    m_observerAngle = kept("Observer angle");
    m_illuminant = kept("Illuminant");
    m_patch = kept("Patch");
    m_target = kept("Target");
    m_generalResults = kept("General Results");
    m_index = kept("Index");
    m_cmyk = kept("C M Y K");
    m_rgb = kept("R G B");
    // The date pattern passes through translation too, so a language can supply its own order of
    // day, month and time.
    m_dateFormat = kept("M/dd/yyyy --- hh:mm AP");
}

// Only the pointers are stored and nothing is deleted here. The pages must stay alive while
// reports are written, or be replaced by null.
void QADataReportWriter::setApplicationPages(DataAnalysisView* qaPage, DataAnalysisView* dataComparePage)
{
    QADataReportWriterDetail::s_qaPage = qaPage;
    QADataReportWriterDetail::s_dataComparePage = dataComparePage;
}

void QADataReportWriter::setDisplayQAReferenceSource(DisplayQAReferenceSource source)
{
    QADataReportWriterDetail::s_displayQAReference = std::move(source);
}

QString QADataReportWriter::outsideGamutText()
{
    return QCoreApplication::translate("QObject", "The reference colour lies outside the display's gamut.");
}

// Device kinds and colour modes number the same two spaces the other way round: kind 2 (RGB)
// becomes mode 1 and kind 1 (CMYK) becomes mode 2. Other kinds give 0; mode 3, which prints both
// groups, is never returned.
int QADataReportWriter::colorModeForDeviceKind(int kind)
{
    return kind == 2 ? 1 : kind == 1 ? 2 : 0;
}

void QADataReportWriter::write(const QString& text)
{
    *stream << text;
}

void QADataReportWriter::writeReport(QAbstractItemModel* tableModel)
{
    // The member has to be set before the next step, because hasDeviceColumns() reads it rather
    // than taking a parameter.
    model = tableModel;
    // Must run before openMeasurementTable(): besides answering the question it may lower
    // colorMode from 3 to 1 or 2, and both the headings and the rows follow the final mode.
    noDeviceColumns = !hasDeviceColumns();
    const QString application = EditionFacts::instance() ? EditionFacts::instance()->applicationName() : QString();
    // The multi-argument arg() fills its markers in a single pass, so a percent sign followed by a
    // digit inside the title or the style block is not taken for another marker.
    write(QStringLiteral("<html>\n<head>\n<meta http-equiv='Content-Type' content='text/html; charset=UTF-8' />\n"
                         "<title>%1 %2</title>\n%3\n</head>\n")
              .arg(application, title, styleBlock()));
    write(QStringLiteral("<body>\n"));
    writeHeaderTables();
    // Without criteria the section is left out; writeSummaryTable() itself uses the pointer
    // unchecked.
    if (criteria)
        writeSummaryTable();
    openMeasurementTable();
    // When a patch cannot be used this throws, and the sections before it have already gone to the
    // stream without their closing tags.
    addDataTableRecords(model);
    write(QStringLiteral("</table>\n"));
    // The count is raised while rows are written, so this test only works after
    // addDataTableRecords(). It counts marked rows that were really printed; a marked row that was
    // skipped does not bring up the note.
    if (m_markedRows > 0)
        write(QStringLiteral("<p class=\"center\">*&ensp;%1</p>\n").arg(outsideGamutText().toHtmlEscaped()));
    write(QStringLiteral("</body>\n"));
    write(QStringLiteral("</html>\n"));
    // QTextStream buffers its output. Flushing lets the caller read the target at once, without
    // first destroying the stream.
    stream->flush();
}

// Virtual, so a subclass can supply another look. The chosen heading rules follow the base rules
// because, at equal specificity, the later CSS rule wins: the grey "th" background replaces the
// white one from "table, th, td". The more specific "th.sum" in the base keeps its black.
QString QADataReportWriter::styleBlock()
{
    static const QString base = QStringLiteral(
        "body     { font-family: \"Arial\", sans-serif; background-color: white; color: black;}\n"
        "h1       { font-size: x-large; text-align: center; color: black; }\n"
        "table, th, td { border: 1px solid black; border-collapse: collapse; margin-left: auto; margin-right: auto;\n"
        "                background-color: white; text-align: center; vertical-align: middle; padding: 2px; }\n"
        "th.left   { border-left-color: black; \n"
        "             }\n"
        "tr.nolines td     { border-style: none; border-color: white; };\n"
        "th.right  { border-right-color: black; }\n"
        "th.wide   { width: 1cm; }\n"
        "th.upper  { border-bottom-color: white; }\n"
        "th.sum    { background-color: black; text-align: left;  }\n"
        "table.measure { font-size: 6pt; }\n"
        "td       { }\n"
        "td.wr    { border-right-color: rgb(220, 220, 220); }\n"
        "td.left    { text-align: left; }\n"
        "tr.bk0 td { background-color: white;              color: black; font-size: 8pt; }\n"
        "tr.bk1 td { background-color: rgb(220, 220, 220); color: black; font-size: 8pt; }\n"
        "p.center { text-align: center; color: black; }\n");
    static const QString shaded = QStringLiteral(
        "th        { background-color: rgb(100, 100, 100); border-right-color: white; border-left-color: white; \n"
        "            font-size: 8pt; font-weight: bold; color: white; }\n"
        "th.title  { background-color: white; color: black; border-style: none; }\n"
        "th.top    { background-color: black; text-align: left; }\n");
    static const QString plain = QStringLiteral("th        {  \n"
                                                "            font-size: 8pt; font-weight: bold; }\n"
                                                "th.title  { border: 1px solid black; color: black; }\n"
                                                "th.top    { text-align: left; }\n");
    return QStringLiteral("<style type=\"text/css\">\n") + base + (plainHeaderStyle ? plain : shaded)
        + QStringLiteral("</style>\n");
}

void QADataReportWriter::writeHeaderTables()
{
    const QString table = QStringLiteral("<table style='border-style: none; padding: 8px;' width='95%'>\n");
    const QString application = EditionFacts::instance() ? EditionFacts::instance()->applicationName() : QString();
    write(QStringLiteral("<br>\n<br>\n") + table);
    write(QStringLiteral("<tr>\n    <th class='title' style='font-size: 18pt; font-weight: bold; text-align: left;'>%1</th>\n"
                         "    <th class='title' style='font-size: 18pt; font-weight: bold; text-align: right;'>%2</th>\n"
                         "</tr></table>")
              .arg(application, title));
    write(table);
    // arg() fills the lowest-numbered marker it finds, so the lone %2 receives the heading text.
    write(QStringLiteral("<tr>\n    <th class='top' colspan='3'>&ensp;%2</th>\n</tr>\n").arg(m_generalResults));
    // Summary label and result text are left empty outside a QA report; the green or red colour
    // chosen from the passed flag then has no text to act on.
    write(QStringLiteral("<tr class='nolines'>\n    <td class='width: 33%; left' style='font-size: 9pt; font-weight: bold; "
                         "border-style: none; border-color: white;'>&ensp;%1</td>\n    <td class='width: 33%; left' "
                         "style='font-size: 9pt; font-weight: bold; color: %2; border-style: none; border-color: "
                         "white;'>&ensp;%3</td>\n    <td style='width: 33%; text-align: right; font-size: 8pt; "
                         "font-weight: bold; border-style: none; border-color: white;'>%4</td>\n</tr>")
              .arg(qaReport ? m_reportSummary : QString(), passed ? QStringLiteral("green") : QStringLiteral("red"),
                   qaReport ? resultText : QString(), QDateTime::currentDateTime().toString(m_dateFormat)));
    writeInformationRows();
    write(QStringLiteral("</table>\n<br>\n"));
}

// Picks one of three sources: the reference settings model for printer QA, the registered
// reference source for display and projector QA, and the data compare page for everything else.
// The table around the rows is opened and closed by writeHeaderTables().
void QADataReportWriter::writeInformationRows()
{
    using namespace QADataReportWriterDetail;
    const auto row = [this](const QString& label, const QString& value) {
        write(QStringLiteral("<tr class='nolines'>\n    <td class='left' style='width: 33%; font-size: 9pt;'>&ensp;%1</td>\n"
                             "    <td class='left' style='width: 66%; font-size: 9pt;' colspan='2'>&ensp;%2</td>\n</tr>")
                  .arg(label, value));
    };
    if (qaReport && printerQA) {
        const ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
        row(m_patchSet, reference ? controlWedgeNames().value(reference->controlWedgeType()) : m_unknown);
        const PrinterQAInfo* info = reference ? reference->printerQAInfo() : nullptr;
        row(m_reference, info ? fileNamePart(info->referenceFileName) : m_unknown);
    } else if (qaReport) {
        DisplayQAReference reference;
        // The order of the tests matters: first that a source is registered, then that it reports
        // success, and only then its record. When one fails, the error is logged and no rows are
        // added, but the report goes on, since the caller still closes the table.
        if (!s_displayQAReference || !s_displayQAReference(reference) || !reference.record) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Display QA Report: No QA Reference Model."));
            return;
        }
        const DisplayQAReferenceInfo& info = *reference.record;
        const bool alternate = EditionFacts::instance() && EditionFacts::instance()->useAlternateStyle();
        if (alternate)
            row(QCoreApplication::translate("QObject", "Manufacturer"), info.manufacturerId);
        row(QCoreApplication::translate("QObject", "Model"), info.displayName);
        if (alternate)
            row(QCoreApplication::translate("QObject", "Serial Number"), info.serialNumber);
        row(QCoreApplication::translate("QObject", "Profile"), fileNamePart(info.activeProfilePath));
        row(QCoreApplication::translate("QObject", "Target"), reference.target);
        row(m_reference, reference.referenceName);
    } else {
        DataAnalysisModel* compareModel = s_dataComparePage ? s_dataComparePage->model() : nullptr;
        // Two kinds of absence are kept apart: without a compare page the "[Unknown]" text is
        // shown, while a page without a model gives an empty name.
        const QString nameA = !s_dataComparePage ? m_unknown
            : compareModel                      ? fileNamePart(compareModel->getDataSetAName())
                                                : QString();
        const QString nameB = !s_dataComparePage ? m_unknown
            : compareModel                      ? fileNamePart(compareModel->getDataSetBName())
                                                : QString();
        row(m_dataSet + QStringLiteral(" 1"), nameA);
        row(m_dataSet + QStringLiteral(" 2"), nameB);
        // Without a compare page the rows state 2 degrees and D50.
        row(m_observerAngle, QStringLiteral("%1%2").arg(s_dataComparePage ? s_dataComparePage->observerAngle() : 2)
                                 .arg(degreeSign()));
        row(m_illuminant, s_dataComparePage ? s_dataComparePage->illuminantName() : QStringLiteral("D50"));
    }
}

void QADataReportWriter::writeSummaryTable()
{
    using namespace QADataReportWriterDetail;
    write(QStringLiteral("<br>\n<br>\n<table border='1' cellpadding='4' width='95%'>\n"));
    write(QStringLiteral("<tr>\n<th class='sum'>&ensp;%1</th>\n<th class='sum' style='width: 15%;'>&ensp;%2</th>\n"
                         "<th class='sum' style='width: 15%;'>&ensp;%3</th>\n<th class='sum' style='width: "
                         "15%;'>&ensp;%4</th>\n</tr>\n")
              .arg(m_test, m_tolerance, m_measured, m_status));
    const ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    const bool japanColor = reference && reference->isJapanColorWedge(true);
    // Statistic keys in the order they are printed, which is not numeric: 4 comes before 3, and 14
    // stands between 9 and 10. A key missing from this list is not printed, even if the criteria
    // hold a tolerance for it.
    static const int order[] = {1, 2, 4, 3, 5, 6, 7, 9, 14, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21};
    int n = 0;
    for (int statistic : order) {
        // Statistic 12 is left out for Japan Color wedges even when the criteria define it.
        if (statistic == 12 && japanColor)
            continue;
        const Tolerance* t = criteria->tolerances.value(statistic, nullptr);
        if (!t)
            continue;
        // A tolerance of exactly zero means that no limit is set: the measured value is still
        // printed, but tolerance and status show a dash and passes() is not asked.
        const bool hasTolerance = t->tolerance != 0.0;
        const QString toleranceText
            = hasTolerance ? QStringLiteral("%1").arg(t->tolerance, 0, 'g', 6) : QStringLiteral("&ndash;");
        // Shading follows n, the number of rows written so far, and not the position in the order
        // list. Skipped statistics therefore leave the white and grey rows alternating. The
        // description is preferred, with the name as the fallback when it is empty.
        const QString start = QStringLiteral("<tr class='%1'>\n    <td class='left'>&ensp;%2</td>\n"
                                             "    <td class='left'>&ensp;%3</td>\n    <td class='left'>&ensp;%4</td>\n")
                                  .arg(n % 2 ? QStringLiteral("bk1") : QStringLiteral("bk0"),
                                       t->description.isEmpty() ? t->name : t->description, toleranceText,
                                       QStringLiteral("%1").arg(t->measuredValue, 6, 'f', 2, QLatin1Char(' ')));
        write(localized(start));
        QString color = QStringLiteral("black");
        QString status = QStringLiteral("&ndash;");
        if (hasTolerance) {
            const bool pass = t->passes();
            color = pass ? QStringLiteral("green") : QStringLiteral("red");
            status = pass ? m_pass : m_fail;
        }
        write(QStringLiteral("    <td class='left' style='font-weight: bold; color: %1;'>&ensp;%2</td>\n</tr>\n")
                  .arg(color, status));
        ++n;
    }
    write(QStringLiteral("</table><br>\n"));
}

// Judges the whole table by the patch in the first row; a null or empty model leaves a
// default-constructed patch. In mode 3 it also narrows colorMode to what that patch carries: with
// CMYK only, the mode becomes 2 and the result is true. If neither space is present, mode 3 stays
// and the result is false.
bool QADataReportWriter::hasDeviceColumns()
{
    using namespace QADataReportWriterDetail;
    Quvx::Patch first;
    if (model && model->rowCount() > 0)
        first = model->index(0, 0).data(DetailTable::PatchRole).value<Quvx::Patch>();
    const bool hasCmyk = cmykTarget(first) != nullptr;
    const bool hasRgb = rgbTarget(first) != nullptr;
    switch (colorMode) {
    case 1:
        return hasRgb;
    case 2:
        return hasCmyk;
    case 3:
        if (hasCmyk && hasRgb)
            return true;
        if (hasCmyk) {
            colorMode = 2;
            return true;
        }
        if (hasRgb) {
            colorMode = 1;
            return true;
        }
        return false;
    default:
        return true;
    }
}

void QADataReportWriter::openMeasurementTable()
{
    const bool qa = QADataReportWriterDetail::displayQALayout();
    const QString deltaETitle = deltaEMapper ? deltaEMapper->label(0) : QString();
    write(QStringLiteral("<br>\n<br>\n<table class=\"measure\" border=\"1\" cellpadding=\"4\" width=\"95%\">\n"));
    // The spans add up to the display QA layout: 2 + 2 + 4 = 8 cells with one device group and 2 +
    // 3 + 4 = 9 with two. Without device values the group titles move: "Measured" takes the place
    // of "Target", and the delta E title takes the last group.
    write(QStringLiteral("<tr>\n<th class=\"upper\" colspan=\"2\">%1</th>\n<th class=\"upper\" colspan=\"%2\">%3</th>\n"
                         "<th class=\"upper\" colspan=\"4\">%4</th>\n</tr>\n")
              .arg(m_patch, QString::number(colorMode == 3 ? 3 : 2), noDeviceColumns ? m_measured : m_target,
                   noDeviceColumns ? deltaETitle : m_measured));
    // Cells added here need a matching write() in addDataTableRecords(), since the two methods
    // share nothing but colorMode and displayQALayout() to agree on the columns.
    const QString oneGroup = qa ? QStringLiteral("<tr>\n<th></th>\n<th>%1</th>\n<th>%2</th>\n<th>L* a* b*</th>\n"
                                                 "<th>L* a* b*</th>\n<th>XYZ</th>\n<th>u'v'</th>\n<th>%3</th>\n</tr>\n")
                                : QStringLiteral("<tr>\n<th></th>\n<th>%1</th>\n<th>%2</th>\n<th>L* a* b*</th>\n"
                                                 "<th>L* a* b*</th>\n<th>%3</th>\n</tr>\n");
    const QString twoGroups
        = qa ? QStringLiteral("<tr>\n<th></th>\n<th>%1</th>\n<th>%2</th>\n<th>%3</th>\n<th>L* a* b*</th>\n"
                              "<th>L* a* b*</th>\n<th>XYZ</th>\n<th>u'v'</th>\n<th>%4</th>\n</tr>\n")
             : QStringLiteral("<tr>\n<th></th>\n<th>%1</th>\n<th>%2</th>\n<th>%3</th>\n<th>L* a* b*</th>\n"
                              "<th>L* a* b*</th>\n<th>%4</th>\n</tr>\n");
    if (!qa && noDeviceColumns && colorMode >= 1 && colorMode <= 3) {
        write(QStringLiteral("<tr>\n<th></th>\n<th>%1</th>\n<th>L* a* b*</th>\n<th>L* a* b*</th>\n<th>%2</th>\n</tr>\n")
                  .arg(m_index, deltaETitle));
    } else if (qa && noDeviceColumns && colorMode >= 1 && colorMode <= 3) {
        // Display QA rows without device values: the device column stays empty.
        write(oneGroup.arg(m_index, QString(), deltaETitle));
    } else if (colorMode == 1) {
        write(oneGroup.arg(m_index, m_rgb, deltaETitle));
    } else if (colorMode == 2) {
        write(oneGroup.arg(m_index, m_cmyk, deltaETitle));
    } else if (colorMode == 3) {
        write(twoGroups.arg(m_index, m_cmyk, m_rgb, deltaETitle));
    }
}

// Prints one table row per patch, with the model's columns 0 and 1 giving data sets A and B and
// column 2 the delta E. Both sides need a Lab measurement under their column's condition,
// otherwise the method throws. A null model gives no rows.
void QADataReportWriter::addDataTableRecords(QAbstractItemModel* tableModel)
{
    using namespace QADataReportWriterDetail;
    const int n = tableModel ? tableModel->rowCount() : 0;
    const ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    const int wedge = reference ? reference->controlWedgeType() : -1;
    const bool japan = reference && reference->isJapanColorWedge(true);
    const bool qa = displayQALayout();
    // The page is needed only for the illumination conditions of the two columns. Without a page
    // or its model both stay -1, which measuredLab() casts and passes on as it is.
    DataAnalysisView* page = WorkflowModel::getWorkflowType() == int(eWorkflowType::DataAnalysis) ? s_dataComparePage
                                                                                                  : s_qaPage;
    DataAnalysisModel* analysis = page ? page->model() : nullptr;
    const int conditionA = analysis ? analysis->columnCondition(0) : -1;
    const int conditionB = analysis ? analysis->columnCondition(1) : -1;

    for (int r = 0; r < n; ++r) {
        // r is the print position and p the model row it shows; they differ only for the reordered
        // wedges. Everything below has to use p.
        int p = r;
        if (japan && (wedge == 14 || wedge == 11 || wedge == 12)) {
            // Wedge 14 has its own order table, while 11 and 12 share the strip order. The result
            // is one-based with -1 for "no such position", so an index of 5 selects model row 4.
            const int k = wedge == 14 ? japanColorProofPatchIndex(r) : japanColorStripPatchIndex(r);
            if (k == -1)
                fail(QStringLiteral("%1 -> Error: Gantrel to Japan Color Index Order index not valid in "
                                    "writeCGATSFieldData()")
                         .arg(QStringLiteral("%1:%2").arg(QLatin1String(__FILE__)).arg(__LINE__)));
            p = k - 1;
        }
        // The blank positions are one-based, hence p + 1. Wedge 15 is not reordered, so p equals r
        // here, and the skip comes before any output or counting.
        if (wedge == 15 && japanColorProofBlankPositions.contains(p + 1))
            continue;

        const auto patchA = tableModel->index(p, 0).data(DetailTable::PatchRole).value<Quvx::Patch>();
        const auto patchB = tableModel->index(p, 1).data(DetailTable::PatchRole).value<Quvx::Patch>();
        Quvx::MeasuredColorValue* measuredA = nullptr;
        Quvx::MeasuredColorValue* measuredB = nullptr;
        Quvx::LabColorValue* labA = measuredLab(patchA, conditionA, 0, measuredA);
        Quvx::LabColorValue* labB = measuredLab(patchB, conditionB, 1, measuredB);
        const double deltaE = tableModel->index(p, 2).data(Qt::DisplayRole).toDouble();

        const QColor& display = labA->displayRGB(-1);
        // The width attribute is for the PDF's layout, which does not take the style's width.
        const QString swatch = QStringLiteral("<table><tr><td width=\"38\" style=\"width: 1cm; background-color: rgb(%1, %2, "
                                              "%3); padding: 1px; font-size: 6pt; border-color: white;\">&emsp;</td></tr></table>")
                                   .arg(display.red())
                                   .arg(display.green())
                                   .arg(display.blue());
        QString number = japan ? patchA.location.sampleName : QString::number(p + 1);
        // The set holds zero-based model rows: an entry of 4 marks the row numbered 5, or for
        // Japan Color wedges the one showing that patch's sample name.
        if (outsideGamutRows.contains(p)) {
            number += QStringLiteral("&nbsp;*");
            ++m_markedRows;
        }
        write(QStringLiteral("<tr>\n<td class=\"wr\">%1</td>\n<td>%2</td>\n").arg(swatch, number));

        const QString three = QStringLiteral("<td class=\"left\">&ensp;%1&emsp;&emsp;%2&emsp;&emsp;%3</td>\n");
        // The casts cut the fraction off instead of rounding, so 49.9 is printed as 49.
        const auto cmykCell = [&](const Quvx::CmykColorValue* cmyk) {
            write(localized(QStringLiteral("<td class=\"left\">&ensp;%1&emsp;&emsp;%2&emsp;&emsp;%3&emsp;&emsp;%4</td>\n")
                                .arg(int(cmyk->C()))
                                .arg(int(cmyk->M()))
                                .arg(int(cmyk->Y()))
                                .arg(int(cmyk->K()))));
        };
        const auto rgbCell = [&](const Quvx::RgbColorValue* rgb) {
            write(localized(three.arg(formatNumber(rgb->R(), 2), formatNumber(rgb->G(), 2), formatNumber(rgb->B(), 2))));
        };
        const Quvx::CmykColorValue* cmyk = cmykTarget(patchA);
        const Quvx::RgbColorValue* rgb = rgbTarget(patchA);
        if (colorMode == 1 && rgb) {
            rgbCell(rgb);
        } else if (colorMode == 2 && cmyk) {
            cmykCell(cmyk);
        } else if (colorMode == 3 && cmyk && rgb) {
            cmykCell(cmyk);
            rgbCell(rgb);
        }

        // Printer QA prints A before B, the other reports B before A. Only this pair of Lab cells
        // is swapped; the swatch, the device values and the XYZ cells come from A in either case.
        const Quvx::LabColorValue* first = printerQA ? labA : labB;
        const Quvx::LabColorValue* second = printerQA ? labB : labA;
        write(localized(QStringLiteral("<td class=\"left\">&ensp;%1&emsp;&emsp;%2&emsp;&emsp;%3</td>\n"
                                       "<td class=\"left\">&ensp;%4&emsp;&emsp;%5&emsp;&emsp;%6</td>\n")
                            .arg(formatNumber(first->L(), 2), formatNumber(first->a(), 2), formatNumber(first->b(), 2),
                                 formatNumber(second->L(), 2), formatNumber(second->a(), 2),
                                 formatNumber(second->b(), 2))));

        const QString noData = QStringLiteral("QADataReportWriter::addDataTableRecords(): No measured data available");
        Quvx::XYZColorValue xyz;
        Quvx::ColorValue* value = nullptr;
        // Finds XYZ for side A in three steps. If the measurement offers XYZ, that value is only
        // checked and the result is converted from its Lab value. Otherwise a spectrum is
        // converted under the illuminant and observer of that Lab value. With neither, only
        // printer QA may fall back on Lab; other reports fail. These checks also run when the
        // layout prints no XYZ, so they can stop any report.
        if (measuredA->color().colorValue(kQuvColorSpace_XYZ, value) && value) {
            Quvx::XYZColorValue* measuredXyz = nullptr;
            if (!value->toXYZ(measuredXyz) || !measuredXyz || !labA->convertTo(xyz))
                fail(noData);
        } else if (measuredA->color().colorValue(kQuvColorSpace_Spectral, value) && value) {
            Quvx::SpectralColorValue* spectrum = nullptr;
            if (!value->toSpectral(spectrum) || !spectrum
                || !spectrum->convertTo(xyz, labA->illuminant(), labA->observer()))
                fail(noData);
        } else if (!printerQA || !labA->convertTo(xyz)) {
            fail(noData);
        }

        if (qa) {
            // In percent, white at Y 100: the engine's XYZ already has that scale.
            write(localized(three.arg(formatNumber(xyz.X(), 3), formatNumber(xyz.Y(), 3), formatNumber(xyz.Z(), 3))));
            Quvx::UVPrimeColorValue uv;
            const QString two = QStringLiteral("<td class=\"left\">&ensp;%1&emsp;&emsp;%2</td>\n");
            // A failed u'v' conversion does not end the report; the cell shows an error text with
            // the second number left empty.
            if (xyz.convertTo(uv))
                write(localized(two.arg(formatNumber(uv.u(), 3), formatNumber(uv.v(), 3))));
            else
                write(localized(two.arg(QCoreApplication::translate("QObject", "-error-"), QString())));
        }
        write(localized(QStringLiteral("<td>%1</td>\n</tr>\n").arg(formatNumber(deltaE, 2))));
    }
}
