/*
 * Feeds hand-built CxF3 text to the reader, the writer and the streams, and checks what is
 * refused, what is skipped and what is kept. The helpers assemble a document from snippets of
 * values, specifications and private data, with object ids counted from o1, so that a test can
 * tell from the skipped ids which value was passed over. Several tests write the document and read
 * it again to show that the text is stable. The last ones go through Stream and through an ICC
 * profile carrying the text.
 */
#include "CxfFailure.h"
#include "CxfProfileTag.h"
#include "CxfReader.h"
#include "CxfStreams.h"
#include "CxfWriter.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

// CxF3 text made to break a reader: private data nested without end, sampling
// that is no whole number of nanometres, spectral points at any wavelengths,
// more spot colours than the engine has spaces for; and what a stream keeps
// of a read that fails or passes colours over.
using namespace Quartzel;
using namespace Quartzel::Cxf3;

namespace {

// Leaves the root element open: whoever uses it adds the closing tag, or leaves it off to get
// broken text.
const QString Head = QStringLiteral("<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\">");

// A document of one object per colour value, each under its ColorSpecification.
QByteArray documentWith(const QStringList& values, const QString& specifications = QString(),
                        const QString& custom = QString())
{
    // Objects share the ObjectType Sample, which colorsOf looks up, and the value text is put in
    // by the last arg call so that no later one searches it for place markers.
    QString objects;
    for (int i = 0; i < values.size(); ++i)
        objects += QStringLiteral("<Object ObjectType=\"Sample\" Name=\"N%1\" Id=\"o%1\"><ColorValues>%2</ColorValues>"
                                  "</Object>")
                       .arg(i + 1)
                       .arg(values[i]);
    return (Head + "<Resources><ObjectCollection>" + objects + "</ObjectCollection><ColorSpecificationCollection>"
            + specifications + "</ColorSpecificationCollection></Resources>" + custom + "</CxF>")
        .toUtf8();
}

// Takes the numbers as text, so that a test can pass 1e10 or 0.5, which an int parameter could not
// carry.
QString rangeSpecification(const QString& id, const QString& start, const QString& increment)
{
    return QStringLiteral("<ColorSpecification Id=\"%1\"><MeasurementSpec><WavelengthRange StartWL=\"%2\" "
                          "Increment=\"%3\"/></MeasurementSpec></ColorSpecification>")
        .arg(id, start, increment);
}

// States no StartWL, so the wavelengths have to come from the specification named by recordId. The
// bands run 0.25, 0.26 and so on; 36 of them from 380 by 10 end at 730.
QString reflectance(const QString& recordId, int bands)
{
    QStringList values;
    for (int i = 0; i < bands; ++i)
        values << QString::number(0.25 + i / 100.0);
    return QStringLiteral("<ReflectanceSpectrum ColorSpecification=\"%1\">%2</ReflectanceSpectrum>")
        .arg(recordId, values.join(' '));
}

// Wavelengths are text and stay in the order given, which lets a test pass them unsorted, doubled
// or far out of range.
QString points(const QList<QPair<QString, double>>& samples)
{
    QString text = QStringLiteral("<CustomSpectrum ColorSpecification=\"cs\">");
    for (const auto& [wavelength, value] : samples)
        text += QStringLiteral("<SpectralPoint WL=\"%1\">%2</SpectralPoint>").arg(wavelength).arg(value);
    return text + "</CustomSpectrum>";
}

// The percentages are the ink's index times ten: three spots give Ink 0 at 0, Ink 1 at 10 and Ink
// 2 at 20.
QString cmykPlusN(int spots)
{
    QString text = QStringLiteral("<ColorCMYKPlusN ColorSpecification=\"cs\"><Cyan>10</Cyan><Magenta>20</Magenta>"
                                  "<Yellow>30</Yellow><Black>40</Black>");
    for (int i = 0; i < spots; ++i)
        text += QStringLiteral("<SpotColor><Name>Ink %1</Name><Percentage>%2</Percentage></SpotColor>").arg(i).arg(i * 10);
    return text + "</ColorCMYKPlusN>";
}

// Private parameter data nested `depth` levels deep.
QByteArray nestedPrivateData(int depth)
{
    // ProfileParams itself is the first level, so a depth of 20 adds 19 groups. The document has
    // no objects, which leaves the nesting as the one thing that can fail.
    QString custom = QStringLiteral("<CustomResources><qz:Quartzel xmlns:qz=\"urn:quorvane:quartzel:cxf3\">"
                                    "<qz:ProfileParams Kind=\"Printer\">");
    for (int i = 1; i < depth; ++i)
        custom += QStringLiteral("<qz:Group Name=\"g\">");
    for (int i = 1; i < depth; ++i)
        custom += QStringLiteral("</qz:Group>");
    custom += QStringLiteral("</qz:ProfileParams></qz:Quartzel></CustomResources>");
    return documentWith({}, QString(), custom);
}

Document read(const QByteArray& text)
{
    return readDocument(text.constData(), size_t(text.size()));
}

// The status of the failure, or KZR_SUCCESS when the text reads. Exceptions of other types pass
// through and fail the test.
KZRStatus readFailure(const QByteArray& text)
{
    try {
        read(text);
    } catch (const Failure& failure) {
        return failure.status;
    }
    return KZR_SUCCESS;
}

// A document without the group gives an empty list, so the tests can compare sizes without a null
// check.
std::vector<ColorPtr> colorsOf(const Document& document)
{
    const ColorGroup* group = document.findGroup("Sample");
    return group ? group->colors() : std::vector<ColorPtr>();
}

// Takes what stands between the first two single quotes of each message: a text with object 'o1'
// in it gives o1.
QStringList skippedIds(const Document& document)
{
    QStringList ids;
    for (const std::string& text : document.skippedColors)
        ids << QString::fromStdString(text).section('\'', 1, 1);
    return ids;
}

// A profile file that carries the text in its CxF3 tag.
QString profileCarrying(const QTemporaryDir& folder, const QByteArray& text)
{
    // The file lives in the caller's temporary folder and vanishes with it, so the folder must
    // outlive the use of the path.
    const QString path = folder.filePath(QStringLiteral("carrier.icc"));
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    // The tag has to be in the profile before it is saved, since the file is written from the
    // profile in memory.
    writeCxfProfileTag(profile, text.toStdString());
    cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsCloseProfile(profile);
    return path;
}

}

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the rows for the
// slot it is named after, which then runs once per row.
class TestCxfHostileDocuments : public QObject
{
    Q_OBJECT
private slots:
    void privateDataNestedWithoutEndIsAParseError()
    {
        // A modest depth must still read, or a reader that refuses private data altogether would
        // pass the next check.
        QVERIFY(read(nestedPrivateData(20)).profileParams.has_value());
        QCOMPARE(readFailure(nestedPrivateData(30000)), KZR_FILE_PARSE_ERROR);
    }

    // Text far beyond any CxF3 document is refused before the parser sees it:
    // nesting under Resources (the parser would go on) and attributes by the
    // thousand (it compares each name with all before it: minutes for 10^6).
    void textBeyondAnyDocumentIsRefusedBeforeParsing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        // The rows below change this text in one place each, so a refusal can be due to that
        // change alone.
        const QByteArray sound = documentWith({cmykPlusN(1)});
        QTest::newRow("sound") << sound << "";
        QByteArray attributes;
        // An attribute takes at most 11 bytes, such as a999999 with its blank, equals sign and
        // quotes, so a million fit without the buffer growing again.
        attributes.reserve(12000000);
        for (int i = 0; i < 1000000; ++i)
            attributes.append(" a").append(QByteArray::number(i)).append("=\"\"");
        // Cutting before a300 leaves a0 to a299, which is 300 attributes. The blank in the search
        // text keeps ObjectCollection from matching.
        QTest::newRow("300 attributes on an object")
            << QByteArray(sound).replace("<Object ", "<Object" + attributes.left(attributes.indexOf(" a300=")) + " ")
            << "more than 256 attributes";
        // The deep elements are closed again, so the text is well formed and its depth is the one
        // thing wrong with it.
        QTest::newRow("30000 levels under Resources")
            << QByteArray(sound).replace("<Resources>", "<Resources>" + QByteArray("<Deep>").repeated(30000)
                                                             + QByteArray("</Deep>").repeated(30000))
            << "elements nested deeper than 256 levels";
        QTest::newRow("10^6 attributes on the root") << QByteArray(sound).replace("<CxF ", "<CxF" + attributes + " ")
                                                     << "line 1: an element with more than 256 attributes";
    }

    void textBeyondAnyDocumentIsRefusedBeforeParsing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // Reading the version stamp and reading the whole document are separate ways in, and both
        // have to refuse the text.
        for (const bool stampOnly : {false, true}) {
            try {
                if (stampOnly)
                    readVersionStamp(text.constData(), size_t(text.size()));
                else
                    QCOMPARE(colorsOf(read(text)).size(), size_t(1));
                // Reached when nothing was thrown, which is right just for the row without a
                // message.
                QVERIFY2(message.isEmpty(), "read");
            } catch (const DocumentFailure& failure) {
                QCOMPARE(failure.status, KZR_FILE_PARSE_ERROR);
                // The test for an empty message is needed because contains() is true for an empty
                // string, so a refusal of the sound text would go unnoticed.
                QVERIFY2(!message.isEmpty() && QString::fromStdString(failure.message).contains(message),
                         failure.message.c_str());
            }
        }
    }

    // Colours the engine cannot take are passed over; a group left without any
    // has no place in CxF3 (a group is the ObjectType of its Objects), so the
    // text written is the same again when read back and written again.
    void groupsWithoutColoursWriteWhatReadsBack_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("resources");
        // Six and seven spot colours are both beyond the engine's spaces, so no object is left and
        // there is no specification to keep Resources.
        QTest::newRow("every object dropped") << documentWith({cmykPlusN(6), cmykPlusN(7)}) << false;
        // The spectrum is dropped for its half nanometre step, but its specification stays and
        // still needs Resources.
        QTest::newRow("every object dropped, a record kept")
            << documentWith({reflectance("odd", 36)}, rangeSpecification("odd", "380", "0.5")) << true;
        QTest::newRow("one object kept") << documentWith({cmykPlusN(6), cmykPlusN(1)}) << true;
    }

    void groupsWithoutColoursWriteWhatReadsBack()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, resources);
        // The first text is compared with the second and not with the input, since the writer adds
        // its own file information and defaults.
        const std::string first = writeDocument(read(text));
        QCOMPARE(first.find("<cc:Resources") != std::string::npos, resources);
        const std::string again = writeDocument(readDocument(first.data(), first.size()));
        QCOMPARE(QString::fromStdString(again), QString::fromStdString(first));
    }

    void wavelengthRangesThatAreNoWholeNanometresLoseTheirColoursOnly_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("increment");
        QTest::addColumn<bool>("read");
        QTest::newRow("380 by 10") << "380" << "10" << true;
        // The largest 32-bit int is 2147483647, so 1e10 here and 3e9 below are whole numbers that
        // do not fit; -2147483649 is one below the smallest.
        QTest::newRow("start beyond any int") << "1e10" << "10" << false;
        QTest::newRow("half a nanometre") << "380" << "0.5" << false;
        QTest::newRow("step beyond any int") << "380" << "3e9" << false;
        QTest::newRow("no step") << "380" << "0" << false;
        QTest::newRow("negative start") << "-2147483649" << "10" << false;
    }

    void wavelengthRangesThatAreNoWholeNanometresLoseTheirColoursOnly()
    {
        QFETCH(QString, start);
        QFETCH(QString, increment);
        QFETCH(bool, read);
        // The fetched bool named read hides the helper function, hence the leading colons.
        const Document document = ::read(documentWith({reflectance("odd", 36), reflectance("good", 31)},
                                                      rangeSpecification("odd", start, increment)
                                                          + rangeSpecification("good", "400", "10")));
        const std::vector<ColorPtr> colors = colorsOf(document);
        // The spectrum under the good specification must survive in each row, which shows that a
        // bad range costs its own colours and not the document.
        QCOMPARE(colors.size(), size_t(read ? 2 : 1));
        QCOMPARE(colors.back()->spectralRange().start, 400.0);
        if (read)
            QCOMPARE(colors.front()->spectralRange().start, 380.0);
        QCOMPARE(skippedIds(document), read ? QStringList() : QStringList{"o1"});
    }

    void spectralPointsAreReadOntoTenNanometreBands_data()
    {
        QTest::addColumn<QString>("value");
        // An empty list stands for a spectrum that is passed over.
        QTest::addColumn<QVector<double>>("expected"); // start, step, then the bands
        // Evenly spaced points keep their own step of 20 and are not brought onto bands of 10.
        QTest::newRow("even") << points({{"400", 0.1}, {"420", 0.3}, {"440", 0.5}})
                              << QVector<double>{400, 20, 0.1, 0.3, 0.5};
        // Sorted, the points are 395, 402 and 415, and the tens between them are 400 and 410.
        // Linear interpolation gives 0.1 + 0.2 * 5 / 7, about 0.243, at 400 and 0.3 + 0.2 * 8 /
        // 13, about 0.423, at 410.
        QTest::newRow("uneven, unsorted") << points({{"415", 0.5}, {"395", 0.1}, {"402", 0.3}})
                                          << QVector<double>{400, 10, 0.1 + 0.2 * 5 / 7, 0.3 + 0.2 * 8 / 13};
        QTest::newRow("two values for one wavelength") << points({{"400", 0.1}, {"400", 0.2}, {"430", 0.3}})
                                                       << QVector<double>{};
        // No multiple of ten lies between 401 and 409, so there is no band to fill.
        QTest::newRow("no band within") << points({{"401", 0.1}, {"403", 0.2}, {"409", 0.3}}) << QVector<double>{};
        // A span of 2e300 nanometres has to be refused without laying out bands across it.
        QTest::newRow("wavelengths far apart") << points({{"-1e300", 0.1}, {"1e300", 0.2}, {"500", 0.3}})
                                               << QVector<double>{};
    }

    void spectralPointsAreReadOntoTenNanometreBands()
    {
        QFETCH(QString, value);
        QFETCH(QVector<double>, expected);
        // The Lab value reads in each row, so the group exists even when the spectrum is skipped,
        // and the spectrum is the front colour when it is not.
        const Document document = read(documentWith({value, "<ColorCIELab ColorSpecification=\"cs\"><L>50</L><A>0</A>"
                                                            "<B>0</B></ColorCIELab>"}));
        const std::vector<ColorPtr> colors = colorsOf(document);
        QCOMPARE(colors.size(), size_t(expected.isEmpty() ? 1 : 2));
        QCOMPARE(skippedIds(document), expected.isEmpty() ? QStringList{"o1"} : QStringList());
        if (expected.isEmpty())
            return;
        QCOMPARE(colors.front()->spectralRange().start, expected[0]);
        QCOMPARE(colors.front()->spectralRange().interval, expected[1]);
        const std::vector<double>& bands = colors.front()->coordinates();
        QCOMPARE(int(bands.size()), expected.size() - 2);
        // Compared with a relative tolerance, as the reader may round differently from the sums
        // above; this works because no expected band is zero.
        for (size_t i = 0; i < bands.size(); ++i)
            QVERIFY2(qFuzzyCompare(bands[i], expected[int(i) + 2]), qPrintable(QString::number(i)));
    }

    void spotColoursBeyondTheEnginesSpacesAreNamed()
    {
        // Four spots are the most that fit, five the first number too many, so the pair marks the
        // limit from both sides.
        const Document document = read(documentWith({cmykPlusN(4), cmykPlusN(5)}));
        const std::vector<ColorPtr> colors = colorsOf(document);
        QCOMPARE(colors.size(), size_t(1));
        QCOMPARE(colors.front()->colorSpace(), kQuvColorSpace_CMYKPlus4);
        QCOMPARE(skippedIds(document), QStringList{"o2"});
        QVERIFY(document.skippedColors.front().find("5 spot colours") != std::string::npos);
    }

    // RGB that no MaxRange step holds exactly is still a device value: read,
    // written and read again, it stays beside the object's other device values.
    void inexactDeviceRgbStaysAmongTheDeviceValues()
    {
        // The red channel is 333 * 255 / 1000 = 84.915, which would need steps of 1/200, more than
        // the 128 the writer can use. The CMYK value beside it shows where the RGB ends up: taken
        // for a measured value, it would be written in ColorValues, ahead of the CMYK.
        const QByteArray text = (Head + "<Resources><ObjectCollection><Object ObjectType=\"Target\" Name=\"P\" Id=\"t1\">"
                                 "<DeviceColorValues><ColorCMYK ColorSpecification=\"cs\"><Cyan>1</Cyan><Magenta>2</Magenta>"
                                 "<Yellow>3</Yellow><Black>4</Black></ColorCMYK><ColorRGB ColorSpecification=\"cs\">"
                                 "<MaxRange>1000</MaxRange><R>333</R><G>1</G><B>0</B></ColorRGB></DeviceColorValues>"
                                 "</Object></ObjectCollection></Resources></CxF>")
                                    .toUtf8();
        const std::string first = writeDocument(read(text));
        const Document again = readDocument(first.data(), first.size());
        QCOMPARE(again.groups().size(), size_t(1));
        QCOMPARE(again.groups().front().samples.front().values.size(), size_t(2));
        // QCOMPARE allows doubles a small tolerance; the comparison of the texts after it checks
        // the written digits.
        QCOMPARE(again.groups().front().samples.front().values.back().color->coordinates()[0], 333 * 255.0 / 1000);
        QCOMPARE(writeDocument(again), first);
    }

    void streamKeepsWhyItsLastReadFailedOrPassedColoursOver()
    {
        // One stream goes through all the reads in turn, as the later checks depend on what the
        // earlier reads left behind.
        Stream stream;
        const QByteArray skipping = documentWith({cmykPlusN(6), cmykPlusN(1)});
        stream.read(skipping.constData(), size_t(skipping.size()));
        QCOMPARE(stream.document.groups().size(), size_t(1));
        // This read succeeded, so a filled last error does not by itself mean failure.
        QVERIFY2(stream.lastError.find("object 'o1'") != std::string::npos, stream.lastError.c_str());

        const QByteArray broken = Head.toUtf8() + "<Resources><ObjectCollection>";
        QVERIFY_EXCEPTION_THROWN(stream.read(broken.constData(), size_t(broken.size())), DocumentFailure);
        QVERIFY(stream.lastError.find("line 1") != std::string::npos);
        QCOMPARE(stream.document.groups().size(), size_t(1)); // the old document stays

        const QByteArray deep = nestedPrivateData(30000);
        QVERIFY_EXCEPTION_THROWN(stream.read(deep.constData(), size_t(deep.size())), DocumentFailure);
        // The message must be the one of this read and not the line number left from the read
        // before.
        QVERIFY(stream.lastError.find("nested") != std::string::npos);

        const QByteArray sound = documentWith({cmykPlusN(1)});
        stream.read(sound.constData(), size_t(sound.size()));
        // A clean read has to empty the error that the failed ones left.
        QCOMPARE(stream.lastError, std::string());
    }

    // The profile's text is handed out even when it does not read; the
    // stream says why.
    void profileStreamKeepsTextThatDoesNotRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("lastError");
        // This text reads with a colour passed over, while the next row fails as a whole; the
        // stream must keep the text in both cases.
        QTest::newRow("half a nanometre")
            << documentWith({reflectance("odd", 36)}, rangeSpecification("odd", "380", "0.5")) << "object 'o1'";
        QTest::newRow("nested without end") << nestedPrivateData(30000) << "nested";
        QTest::newRow("sound") << documentWith({cmykPlusN(1)}) << "";
    }

    void profileStreamKeepsTextThatDoesNotRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, lastError);
        QTemporaryDir folder;
        const QString path = profileCarrying(folder, text);
        const QuvStreamHandle handle = openProfileStream(path.toStdString());
        const StreamPtr stream = findStream(handle);
        QVERIFY(stream->embeddedText.has_value());
        // The text must come out of the profile as long as it went in, including the row with
        // 30000 levels.
        QCOMPARE(stream->embeddedText->size(), size_t(text.size()));
        QVERIFY2(QString::fromStdString(stream->lastError).contains(lastError), stream->lastError.c_str());
        // Checked apart from the line above, since every string contains the empty one and the
        // sound row would pass with an error set.
        QCOMPARE(stream->lastError.empty(), lastError.isEmpty());
        closeStream(handle);
    }

    void profileStreamOfNoProfileOpensNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("text.icc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 340 bytes, more than the 128 of an ICC header, so the file is not refused merely for
        // being short.
        file.write(QByteArray("no profile at all").repeated(20));
        file.close();
        // Marks the last id in use. The check after the failed open relies on ids being given out
        // in steps of one, so a stream left open would be found at before + 1.
        const QuvStreamHandle before = openStream();
        try {
            openProfileStream(path.toStdString());
            QFAIL("a text file opened as a profile");
        } catch (const Failure& failure) {
            QCOMPARE(failure.status, KZR_NOT_VALID_ICC);
        }
        QVERIFY_EXCEPTION_THROWN(findStream(before + 1), Failure);
        closeStream(before);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestCxfHostileDocuments)
#include "tst_CxfHostileDocuments.moc"
