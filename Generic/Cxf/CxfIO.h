#pragma once

#include <Quartzel.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class LogStream;

// Base of the program's CxF3 documents: one engine CxF3 stream for the
// object's whole life, the document's file and its last parsed text. The
// engine parses and writes the XML; this class reads and writes the files.
// Every error is one line on the object's log stream.
class CxfIO
{
public:
    explicit CxfIO(LogStream* log);
    virtual ~CxfIO();
    CxfIO(const CxfIO&) = delete;
    CxfIO& operator=(const CxfIO&) = delete;

    virtual bool readFile(const QString& path, QByteArray& bytes);
    // The file path when set, else the stored text.
    virtual bool parse();
    virtual bool parseFile(const QString& path);
    virtual bool parseText(const QString& text);
    virtual bool writeFile(const QString& path);
    virtual bool saveFile();

    // The stream's document as text; empty after a logged failure.
    QString writeToString();
    // The colours of one group, owned by the stream. With quiet set a group
    // the engine cannot read passes as success and the outs stay untouched.
    bool getColors(const QString& group, QuvColorSpace expected, QuvColorRef*& colors, int& count, bool quiet);
    bool getDisplayProfileParams(QuvProfileDisplayParamsRef params);
    bool readCustomAttributes(QuvNameValueMapRef map);

    bool objectTypes(QStringList& names);
    bool objectTypesWithColorSpaces(const QList<int>& wanted, QStringList& names);
    bool addColors(QuvColorRef* colors, int count, const QString& objectType, QuvProfileParamsRef params);
    bool addProfileParams(QuvProfileParamsRef params);
    bool addCustomAttributes(QuvNameValueMapRef map);

    // The version stamp of a CxF3 text, read without a stream.
    static bool getVersionInfo(const QString& text, QString& creator, QString& application, QString& version);
    static bool readTextFile(const QString& path, QString& text);
    static bool fileVersionInfo(const QString& path, QString& creator, QString& application, QString& version,
                                QString& text);

    // Number of device channels of an engine colour space; -1 for others.
    static int deviceSpaceNumber(int colorSpace);
    static QList<double> makeDoubleList(const double* values, int count);
    static bool arrayContains(const int* values, int count, int value);

    // Colour-tools stream 0, where the documents made by the factories log;
    // the stream registry is made when it does not exist yet.
    static LogStream* documentLogStream();

    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path) { m_filePath = path; }
    QString documentText() const { return m_documentText; }
    QuvStreamHandle streamHandle() const { return m_stream; }
    LogStream* logStream() const { return m_log; }

protected:
    void setDocumentText(const QString& text) { m_documentText = text; }
    // The text as the whole new content of the file, UTF-8 without a
    // byte-order mark; a failed write keeps the old file.
    bool writeTextFile(const QString& path, const QString& text);
    // Text of the bytes up to the first NUL, read as UTF-8.
    static QString textUpToNul(const QByteArray& bytes);
    // Colour-group names of the stream, or false with the engine status.
    bool groupNames(QStringList& names, KZRStatus& status);

private:
    QuvStreamHandle m_stream = 0;
    LogStream* m_log;
    QString m_filePath;
    QString m_documentText;
};

// Eight doubles kept in the order given.
struct EightDoubleRecord
{
    EightDoubleRecord(double v0, double v1, double v2, double v3, double v4, double v5, double v6, double v7);
    // The first eight values of the vector; missing ones are 0.
    explicit EightDoubleRecord(const QVector<double>& values);

    double values[8] = {};
};
