/*
 * Checks that a CxF3 document stored in an ICC profile can be read back, and that process-file
 * parameters accept and refuse the right input. The profile tests save an sRGB profile with a
 * hand-built raw tag into a shared temporary folder, then ask the engine for the document by file
 * path. They read it in one call through cxfDataOf, through a stream opened on the profile, or
 * both ways. A missing document, a malformed one and a file that is no profile each have their own
 * expected status. The process-file test needs no profile.
 */
#include "Cxf3TestSupport.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <lcms2.h>

// The CxF3 document an ICC profile carries in the engine's private tag
// 'QCx3', and the process-file parameters of profile builds.
using namespace Cxf3Test;

namespace {

// The cast is needed because the signature is not among lcms2's own enum values.
constexpr cmsTagSignature CxfTag = static_cast<cmsTagSignature>(0x51437833); // 'QCx3'

// Lays out a raw ICC tag: four type bytes, four reserved zero bytes, the text and a closing NUL.
// The seven characters "<cc:CxF" thus become 4 + 4 + 7 + 1 = 16 bytes. Exactly four bytes of the
// type are copied, so a shorter type must not be passed.
QByteArray tagData(const char type[5], const QByteArray& text)
{
    return QByteArray(type, 4) + QByteArray(4, '\0') + text + QByteArray(1, '\0');
}

// An sRGB profile that carries the given tag data, or none.
QString profileWith(const QString& path, const QByteArray& data)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    // The raw write stores the bytes as given, so a test can choose a type signature and content
    // that do not fit together.
    if (!data.isEmpty())
        cmsWriteRawTag(profile, CxfTag, data.constData(), cmsUInt32Number(data.size()));
    // Saving has to come before the close, which frees the profile. The result is kept so that the
    // handle is closed after a failed save too; the caller then gets an empty path.
    const bool saved = cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsCloseProfile(profile);
    return saved ? path : QString();
}

// The application name, version, group name and single measured colour are repeated as
// expectations in embeddedDocument, so both places have to change together.
QByteArray measurementDocument()
{
    Stream stream;
    QuvCxf3SetAppVersion(stream, text("Palimor").get(), text("1.1.0").get(), nullptr);
    std::vector<Color> targets;
    targets.push_back(EngineTest::color({0, 50, 100, 0}, kQuvColorSpace_CMYK));
    addColors(stream, "Target", targets);
    std::vector<Color> measured;
    measured.push_back(EngineTest::color(spectrum(0.2), kQuvColorSpace_Spectral));
    addMeasuredColors(stream, "M2_Measurement", "M2_Measurement_spec", measured);
    return write(stream);
}

QString cxfDataOf(const QString& path, KZRStatus* status)
{
    QuvUniStringRef text = QuvProfileGetCxfDataBuffer(EngineTest::text(path).get(), status);
    const QString result = text ? toQString(text) : QStringLiteral("<none>");
    QuvUniStringRelease(text);
    return result;
}

}

class TestQuartzelCxf3Profiles : public QObject
{
    Q_OBJECT
private:
    // The tests share this folder but use different file names. The name missing.icc must stay
    // unwritten, as notAProfile relies on its absence.
    QTemporaryDir folder_;

private slots:
    // Both rows carry the same document and differ only in the four type bytes, so the engine has
    // to accept either text type.
    void embeddedDocument_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("UTF-8 text type") << QByteArray("utf8");
        QTest::newRow("7-bit text type") << QByteArray("text");
    }
    void embeddedDocument()
    {
        QFETCH(QByteArray, type);
        const QByteArray document = measurementDocument();
        const QString path = profileWith(folder_.filePath("embedded.icc"), tagData(type.constData(), document));
        QVERIFY(!path.isEmpty());

        KZRStatus status = -1;
        QCOMPARE(cxfDataOf(path, &status), QString::fromUtf8(document));
        QCOMPARE(status, KZR_SUCCESS);

        const QuvStreamHandle stream = QuvCxf3ProfileOpenStream(text(path).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvUniStringRef creator = nullptr, application = nullptr, version = nullptr;
        QVERIFY(QuvCxf3ProfileGetVersionInfo(stream, &creator, &application, &version, &status));
        QCOMPARE(toQString(creator), QStringLiteral("Quorvane - Quartzel"));
        QCOMPARE(toQString(application), QStringLiteral("Palimor"));
        QCOMPARE(toQString(version), QStringLiteral("1.1.0"));
        // Equality with the original document shows that the eight header bytes and the closing
        // NUL of the tag are not handed out as text.
        QCOMPARE(stringOut([&](QuvUniStringRef* out) { QVERIFY(QuvCxf3ProfileGetCxfData(stream, out, nullptr)); }),
                 QString::fromUtf8(document));
        QCOMPARE(colorsOf(stream, "M2_Measurement").size(), size_t(1));
        for (QuvUniStringRef string : {creator, application, version})
            QuvUniStringRelease(string);
        QuvCxf3CloseStream(stream, &status);
        QCOMPARE(status, KZR_SUCCESS);
    }

    void profileWithoutDocument_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::newRow("no tag") << QByteArray();
        QTest::newRow("tag of another type") << tagData("XYZ ", QByteArray(12, '\0'));
    }
    // Having no document is not a failure to open: the buffer call and the opening both succeed,
    // and only the queries on the stream answer KZR_CXF_NO_DATA. A tag of a non-text type counts
    // as no document.
    void profileWithoutDocument()
    {
        QFETCH(QByteArray, tag);
        const QString path = profileWith(folder_.filePath("plain.icc"), tag);
        KZRStatus status = -1;
        QCOMPARE(cxfDataOf(path, &status), QStringLiteral("<none>"));
        QCOMPARE(status, KZR_SUCCESS);

        const QuvStreamHandle stream = QuvCxf3ProfileOpenStream(text(path).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvUniStringRef creator = nullptr;
        // One variable can serve as all three outputs because the failing call is expected to
        // leave it null, as checked below.
        QVERIFY(!QuvCxf3ProfileGetVersionInfo(stream, &creator, &creator, &creator, &status));
        QCOMPARE(status, KZR_CXF_NO_DATA);
        QVERIFY(!creator);
        QVERIFY(!QuvCxf3ProfileGetCxfData(stream, &creator, &status));
        QCOMPARE(status, KZR_CXF_NO_DATA);
        QuvCxf3CloseStream(stream, nullptr);
    }

    // A tag whose text is not CxF3 still hands the text out; the version
    // probe then fails.
    void profileWithABrokenDocument()
    {
        const QString path = profileWith(folder_.filePath("broken.icc"), tagData("utf8", "<cc:CxF"));
        KZRStatus status = -1;
        const QuvStreamHandle stream = QuvCxf3ProfileOpenStream(text(path).get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(stringOut([&](QuvUniStringRef* out) { QuvCxf3ProfileGetCxfData(stream, out, nullptr); }),
                 QStringLiteral("<cc:CxF"));
        QuvUniStringRef creator = nullptr;
        QVERIFY(!QuvCxf3ProfileGetVersionInfo(stream, &creator, &creator, &creator, &status));
        QCOMPARE(status, KZR_FILE_PARSE_ERROR);
        QuvCxf3CloseStream(stream, nullptr);
    }

    void notAProfile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("missing file") << "missing.icc" << int(KZR_FILE_OPEN_ERROR);
        QTest::newRow("text file") << "notes.icc" << int(KZR_NOT_VALID_ICC);
    }
    void notAProfile()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFile notes(folder_.filePath("notes.icc"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("no profile here\n");
        // Closing flushes the text to disk before the engine opens the file by its path.
        notes.close();
        KZRStatus answer = -1;
        QCOMPARE(cxfDataOf(folder_.filePath(name), &answer), QStringLiteral("<none>"));
        QCOMPARE(answer, status);
        // A failed open gives handle 0, with the same status as the buffer call.
        QCOMPARE(QuvCxf3ProfileOpenStream(text(folder_.filePath(name)).get(), &answer), QuvStreamHandle(0));
        QCOMPARE(answer, status);
    }

    void processFileParams()
    {
        KZRStatus status = -1;
        QuvCxf3ProcessFileParamsRef params = QuvCxf3ProcessFileParamsCreate(&status);
        QVERIFY(params);
        Map names = makeMap({{"M2MeasurementsObjectType", "M2_Measurement"},
                             {"OBCGrayValuesObjectType", "GrayTarget"}});
        QuvCxf3ProcessFileParamsSetColorGroupNames(params, names.get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvCxf3ProcessFileParamsSetSelectedColorGroupName(params, text("M2_Measurement").get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        QuvCxf3ProcessFileParamsSetSelectedColorSpecName(params, text("M2_Measurement_spec").get(), &status);
        QCOMPARE(status, KZR_SUCCESS);
        // An empty name is refused, although the same setter has just accepted a real one.
        QuvCxf3ProcessFileParamsSetSelectedColorSpecName(params, text("").get(), &status);
        QCOMPARE(status, KZR_BAD_PARAMETER);
        // A map is passed where the parameters belong, so the engine has to recognise the kind of
        // object behind the reference and refuse it.
        QuvCxf3ProcessFileParamsSetColorGroupNames(reinterpret_cast<QuvCxf3ProcessFileParamsRef>(names.get()),
                                                   names.get(), &status);
        QCOMPARE(status, KZR_HANDLE_NOT_VALID);
        QuvCxf3ProcessFileParamsRelease(params);
        QuvCxf3ProcessFileParamsRelease(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelCxf3Profiles)
#include "tst_QuartzelCxf3Profiles.moc"
