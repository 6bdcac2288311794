/*
 * Keeps one engine CxF3 stream per document and moves data between it, files and text. The
 * constructor opens the stream and the destructor closes it; a handle of 0 marks a stream that
 * could not be opened, and the methods that test for it fail early with a log line. Content enters
 * through parseFile or parseText, after which the query methods read it back from the engine. The
 * add methods put colours, parameters and attributes into the same stream, and writeToString turns
 * it into the text that writeFile stores. The static helpers need no document.
 */
#include "CxfIO.h"

#include "ColorToolsLogger.h"
#include "CxfEngineText.h"
#include "EngineString.h"
#include "LogStream.h"
#include "Logger.h"
#include "WholeFile.h"

#include <QVector>

namespace {

const QString MustBeOpened = QStringLiteral("CxF3 file must be opened first.");

}

// Without a stream of its own a document logs to the general colour-tools
// stream, which is made on first use.
CxfIO::CxfIO(LogStream* log)
    : m_log(log ? log : documentLogStream())
{
    // A constructor cannot return a failure, so m_stream simply keeps its initial 0 when opening
    // fails, and later calls find that out.
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    if (status == KZR_SUCCESS)
        m_stream = stream;
}

CxfIO::~CxfIO()
{
    if (m_stream != 0) {
        KZRStatus status = KZR_SUCCESS;
        QuvCxf3CloseStream(m_stream, &status);
        m_stream = 0;
    }
}

// The stream is tested before the disk is touched, because bytes without a stream to parse them
// are of no use to parseFile. WholeFile limits the size to MaxDocumentBytes and gives its reason
// in why, logged as a second line.
bool CxfIO::readFile(const QString& path, QByteArray& bytes)
{
    if (m_stream == 0) {
        m_log->error(LOG_LOCATION, QStringLiteral("CxF3 file must be opened first.\nfile: %1").arg(path));
        return false;
    }
    QString why;
    if (!WholeFile::read(path, WholeFile::MaxDocumentBytes, bytes, &why, true)) {
        m_log->error(LOG_LOCATION, QStringLiteral("CxF3 file open failed.\nfile: %1").arg(path));
        m_log->error(LOG_LOCATION, why);
        return false;
    }
    return true;
}

// A set path wins outright: when that file fails to parse, the stored text is not tried instead.
// With neither a path nor text the answer is false and nothing is logged.
bool CxfIO::parse()
{
    if (!m_filePath.isEmpty())
        return parseFile(m_filePath);
    if (!m_documentText.isEmpty())
        return parseText(m_documentText);
    return false;
}

// The path given here is not stored; a later saveFile still uses the one from setFilePath.
bool CxfIO::parseFile(const QString& path)
{
    QByteArray bytes;
    if (!readFile(path, bytes))
        return false;
    // The text is stored before the engine parses, so after a failed parse documentText() holds
    // the rejected file's text. parseText differs: it stores its text only on success.
    m_documentText = textUpToNul(bytes);
    // constData() is NUL-terminated, so the engine also stops at the first NUL.
    KZRStatus status = KZR_SUCCESS;
    // Both the returned flag and the status must report success, since either can signal a failed
    // parse.
    if (!QuvCxf3ReadStream(m_stream, bytes.constData(), &status) || status != KZR_SUCCESS) {
        m_log->error(LOG_LOCATION,
                     QStringLiteral("CxF3 parse failed.\nfile: %1\nerror: %2").arg(path).arg(static_cast<int>(status)));
        return false;
    }
    return true;
}

bool CxfIO::parseText(const QString& text)
{
    if (m_stream == 0) {
        m_log->error(LOG_LOCATION, MustBeOpened);
        return false;
    }
    const QByteArray utf8 = text.toUtf8();
    KZRStatus status = KZR_SUCCESS;
    if (!QuvCxf3ReadStream(m_stream, utf8.constData(), &status) || status != KZR_SUCCESS) {
        m_log->error(LOG_LOCATION, QStringLiteral("CxF3 parse failed. Error: %1").arg(static_cast<int>(status)));
        return false;
    }
    m_documentText = text;
    return true;
}

bool CxfIO::writeFile(const QString& path)
{
    if (m_stream == 0) {
        m_log->error(LOG_LOCATION, QStringLiteral("CxF3 file must be opened first.\nfile: %1\nerror: %2").arg(path).arg(0));
        return false;
    }
    // The whole document is built in memory first, so an engine failure is noticed before the
    // target file is opened. Empty text counts as a failure and is never written.
    const QString text = writeToString();
    if (text.isEmpty()) {
        m_log->error(LOG_LOCATION, QStringLiteral("Could not get cxf stream"));
        return false;
    }
    return writeTextFile(path, text);
}

bool CxfIO::writeTextFile(const QString& path, const QString& text)
{
    // opened tells a file that could not be opened from one that failed during writing, and so
    // picks the log message.
    bool opened = false;
    if (!WholeFile::writeText(path, text, nullptr, &opened)) {
        m_log->error(LOG_LOCATION, QString::fromLatin1(opened ? "CxF3 file write failed.\nfile: %1" : "CxF3 file open failed.\nfile: %1").arg(path));
        return false;
    }
    return true;
}

bool CxfIO::saveFile()
{
    return writeFile(m_filePath);
}

// The engine allocates the text and this method must release it, whatever the status. It is copied
// into result first, because on failure the same buffer is logged as the error message. The copy
// runs to the terminating NUL; length is not used.
QString CxfIO::writeToString()
{
    char* text = nullptr;
    int length = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3WriteStream(m_stream, &text, &length, &status);
    const QString result = text ? QString::fromUtf8(text) : QString();
    if (text)
        QuvUniCStringRelease(text);
    if (status != KZR_SUCCESS) {
        m_log->error(LOG_LOCATION, QStringLiteral("CxF3 write failed. error code: %1\n error message: %2")
                                       .arg(static_cast<int>(status))
                                       .arg(result));
        return QString();
    }
    return result;
}

// Fails unless the group's first colour is in the expected space; an empty group fails too,
// through firstColorSpace. quiet covers only a failed engine read: a wrong or missing colour space
// is still logged and answered with false. A quiet caller should therefore set colors and count
// beforehand, as true does not prove that they were filled.
bool CxfIO::getColors(const QString& group, QuvColorSpace expected, QuvColorRef*& colors, int& count, bool quiet)
{
    QuvColorRef* read = nullptr;
    int readCount = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef name = newWideString(group);
    QuvCxf3GetColors(m_stream, name, &read, &readCount, &status);
    QuvUniStringRelease(name);
    if (status != KZR_SUCCESS) {
        if (quiet)
            return true;
        m_log->error(LOG_LOCATION, QStringLiteral("Error reading colors.\n    ObjectType: %1\n         Error: %2")
                                       .arg(group)
                                       .arg(static_cast<int>(status)));
        return false;
    }
    const QuvColorSpace space = firstColorSpace(read, readCount, status);
    if (status != KZR_SUCCESS || space != expected) {
        m_log->error(LOG_LOCATION, QStringLiteral("Error getting color space '%1'.\n    ObjectType: %2\n         Error: %3")
                                       .arg(static_cast<int>(expected))
                                       .arg(group)
                                       .arg(static_cast<int>(status)));
        return false;
    }
    colors = read;
    count = readCount;
    return true;
}

bool CxfIO::getDisplayProfileParams(QuvProfileDisplayParamsRef params)
{
    KZRStatus status = KZR_SUCCESS;
    // Null params skip the engine call and are logged as a failure, with the status still at its
    // success value.
    if (params)
        QuvCxf3GetDisplayProfileParams(m_stream, params, &status);
    if (!params || status != KZR_SUCCESS) {
        m_log->error(LOG_LOCATION,
                     QStringLiteral("Error reading parameters.\n    Error: %1").arg(static_cast<int>(status)));
        return false;
    }
    // The map only carries the custom attributes from the stream to params. It belongs to this
    // method and is released on both ways out, after params has been given the attributes.
    QuvNameValueMapRef map = QuvNameValueMapCreate(&status);
    QuvCxf3GetCustomAttributes(m_stream, map, &status);
    if (status != KZR_SUCCESS) {
        m_log->error(LOG_LOCATION,
                     QStringLiteral("Error reading custom attributes.\n    Error: %1").arg(static_cast<int>(status)));
        QuvNameValueMapRelease(map);
        return false;
    }
    QuvProfileDisplayParamsSetCustomAttributes(params, map, &status);
    QuvNameValueMapRelease(map);
    return status == KZR_SUCCESS;
}

bool CxfIO::readCustomAttributes(QuvNameValueMapRef map)
{
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3GetCustomAttributes(m_stream, map, &status);
    if (status != KZR_SUCCESS) {
        m_log->error(LOG_LOCATION,
                     QStringLiteral("Error reading parameters.\n    Error: %1").arg(static_cast<int>(status)));
        return false;
    }
    return true;
}

// Appends to names without clearing it, and only after the engine has answered. Logging is left to
// the callers, which is why the status is handed out.
bool CxfIO::groupNames(QStringList& names, KZRStatus& status)
{
    QuvUniStringRef* read = nullptr;
    int count = 0;
    status = KZR_SUCCESS;
    if (!QuvCxf3GetQuartzelColorGroupNames(m_stream, &read, &count, &status))
        return false;
    for (int i = 0; i < count; ++i)
        names << wideText(read[i]);
    return true;
}

bool CxfIO::objectTypes(QStringList& names)
{
    KZRStatus status = KZR_SUCCESS;
    QStringList read;
    if (!groupNames(read, status)) {
        m_log->error(LOG_LOCATION,
                     QStringLiteral("CxF3 error getting object types. Error: %1").arg(static_cast<int>(status)));
        return false;
    }
    names << read;
    return true;
}

// Keeps the groups that hold at least one of the wanted colour spaces, in the stream's order.
bool CxfIO::objectTypesWithColorSpaces(const QList<int>& wanted, QStringList& names)
{
    KZRStatus status = KZR_SUCCESS;
    QStringList groups;
    if (!groupNames(groups, status)) {
        m_log->error(LOG_LOCATION,
                     QStringLiteral("CxF3 error getting object types. Error: %1").arg(static_cast<int>(status)));
        return false;
    }
    for (const QString& group : groups) {
        int* spaces = nullptr;
        int count = 0;
        EngineString name(group);
        QuvCxf3GetColorSpacesForGroupID(m_stream, name.uniString(), &spaces, &count, &status);
        for (int space : wanted) {
            if (arrayContains(spaces, count, space)) {
                names << group;
                // One match is enough; going on would list a group twice when it holds two wanted
                // spaces.
                break;
            }
        }
    }
    // The test is on the caller's list, to which groups were appended, so it detects "nothing
    // found" only if names came in empty.
    if (names.isEmpty()) {
        m_log->error(LOG_LOCATION, QStringLiteral("CxF3: No colors found.\n"));
        return false;
    }
    return true;
}

bool CxfIO::addColors(QuvColorRef* colors, int count, const QString& objectType, QuvProfileParamsRef params)
{
    if (m_stream == 0) {
        m_log->error(LOG_LOCATION, QStringLiteral("CxF3 file must be opened first. Error: %1").arg(0));
        return false;
    }
    QuvUniStringRef message = nullptr;
    KZRStatus status = KZR_SUCCESS;
    EngineString name(objectType);
    QuvCxf3AddColors(m_stream, name.uniString(), colors, count, params, &message, &status);
    if (status != KZR_SUCCESS) {
        // The engine's message is copied into a QString here, before it is released below. It may
        // be absent, in which case only the code is informative.
        const QString text = message ? QString::fromUtf8(QuvUniStringToUtf8(message)) : QString();
        m_log->error(LOG_LOCATION, QStringLiteral("CxfIO::addColors: QuvCxf3AddColors() failed. Error Code: %1\n"
                                                  "    Error Msg: %2")
                                       .arg(static_cast<int>(status))
                                       .arg(text));
    }
    if (message)
        QuvUniStringRelease(message);
    return status == KZR_SUCCESS;
}

bool CxfIO::addProfileParams(QuvProfileParamsRef params)
{
    if (m_stream == 0) {
        m_log->error(LOG_LOCATION, MustBeOpened);
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3AddProfileParams(m_stream, params, &status);
    return status == KZR_SUCCESS;
}

bool CxfIO::addCustomAttributes(QuvNameValueMapRef map)
{
    if (m_stream == 0) {
        m_log->error(LOG_LOCATION, QStringLiteral("CxF3 file must be opened first. Error: %1").arg(0));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3AddCustomAttributes(m_stream, map, &status);
    return status == KZR_SUCCESS;
}

// The three outs are assigned together on success and left alone otherwise. The engine strings are
// released in either case, as some may have been set before a failure.
bool CxfIO::getVersionInfo(const QString& text, QString& creator, QString& application, QString& version)
{
    const QByteArray utf8 = text.toUtf8();
    QuvUniStringRef readCreator = nullptr;
    QuvUniStringRef readApplication = nullptr;
    QuvUniStringRef readVersion = nullptr;
    KZRStatus status = KZR_SUCCESS;
    const bool read =
        QuvCxf3GetFileVersionOnly(utf8.constData(), &readCreator, &readApplication, &readVersion, &status);
    if (read && status == KZR_SUCCESS) {
        creator = wideText(readCreator);
        application = wideText(readApplication);
        version = wideText(readVersion);
    }
    for (QuvUniStringRef string : {readCreator, readApplication, readVersion}) {
        if (string)
            QuvUniStringRelease(string);
    }
    return read && status == KZR_SUCCESS;
}

// Logs nothing, since a static method has no document log; on failure text keeps its old content.
bool CxfIO::readTextFile(const QString& path, QString& text)
{
    QByteArray bytes;
    if (!WholeFile::read(path, WholeFile::MaxDocumentBytes, bytes, nullptr, true))
        return false;
    text = textUpToNul(bytes);
    return true;
}

// text is filled as soon as the file is read, so it can be valid even when the answer is false
// because the version could not be read.
bool CxfIO::fileVersionInfo(const QString& path, QString& creator, QString& application, QString& version,
                            QString& text)
{
    if (!readTextFile(path, text))
        return false;
    return getVersionInfo(text, creator, application, version);
}

// For 13 to 16 the count is the number less 8: 13 gives 5 and 16 gives 8.
int CxfIO::deviceSpaceNumber(int colorSpace)
{
    switch (colorSpace) {
    case 5:
        return 3;
    case 9:
        return 4;
    case 13:
    case 14:
    case 15:
    case 16:
        return colorSpace - 8;
    default:
        return -1;
    }
}

QList<double> CxfIO::makeDoubleList(const double* values, int count)
{
    QList<double> list;
    for (int i = 0; i < count; ++i)
        list << values[i];
    return list;
}

bool CxfIO::arrayContains(const int* values, int count, int value)
{
    for (int i = 0; i < count; ++i) {
        if (values[i] == value)
            return true;
    }
    return false;
}

// getInstance() is called for its effect of making the registry, so it must come before
// getStream(0).
LogStream* CxfIO::documentLogStream()
{
    Quvx::ColorToolsLogger::getInstance();
    if (LogStream* stream = Quvx::ColorToolsLogger::getStream(0))
        return stream;
    // The registry could not be made: a stream without observers keeps the callers safe.
    static auto* unattached = new LogStream(QStringLiteral("ColorTools"));
    return unattached;
}

// Bytes "ab", NUL, "cd" give "ab"; without a NUL all bytes are converted.
QString CxfIO::textUpToNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

EightDoubleRecord::EightDoubleRecord(double v0, double v1, double v2, double v3, double v4, double v5, double v6,
                                     double v7)
    : values{v0, v1, v2, v3, v4, v5, v6, v7}
{
}

// Both bounds matter: a vector of three sets values[0] to values[2] and the rest keep their
// initial 0, while a ninth value is ignored.
EightDoubleRecord::EightDoubleRecord(const QVector<double>& given)
{
    for (int i = 0; i < 8 && i < given.size(); ++i)
        values[i] = given[i];
}
