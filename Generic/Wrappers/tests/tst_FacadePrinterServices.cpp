// The facade's printer-side services: colour differences, build progress
// and cancel, black curves, the white-point tag, profile queries and
// picture colours.

#include "BlackCoordinate.h"
#include "FileUtilities.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "Patch.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"
#include "LogText.h"

#include <lcms2.h>

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

using PalimorTest::displayLogText;
using PalimorTest::mainLogText;

namespace {

// These profiles are shared by the tests, so a test that needs to change one works on a copy.
QString builtinProfile(const QString& name)
{
    return PalimorTest::stageDir() + "/Resources/Profiles/" + name;
}

// Every tag of a profile but one, as raw bytes.
QMap<quint32, QByteArray> tagsBut(const QString& path, cmsTagSignature left)
{
    // Stays empty if the profile cannot be opened, since the loop and the close both depend on a
    // non-null handle.
    QMap<quint32, QByteArray> tags;
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    for (cmsInt32Number i = 0; profile && i < cmsGetTagCount(profile); ++i) {
        const cmsTagSignature tag = cmsGetTagSignature(profile, cmsUInt32Number(i));
        if (tag == left)
            continue;
        // Without a buffer the call returns the size of the tag; the second call then fills an
        // array of that size.
        QByteArray data(int(cmsReadRawTag(profile, tag, nullptr, 0)), 0);
        cmsReadRawTag(profile, tag, data.data(), cmsUInt32Number(data.size()));
        tags.insert(tag, data);
    }
    if (profile)
        cmsCloseProfile(profile);
    return tags;
}

}

class TestFacadePrinterServices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Obtained from instance() and not deleted here.
    QuartzelSDKWrapper* m_facade = nullptr;

private slots:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the other slots, so they can rely on the folder.
        QVERIFY(m_folder.isValid());
        m_facade = QuartzelSDKWrapper::instance();
    }

    void colourDifferences()
    {
        double result = -1;
        QVERIFY(m_facade->deltaE76({50, 10, 10}, {50, 10, 10}, result));
        QCOMPARE(result, 0.0);
        // The differences are 3, 4 and 0, which gives 5. The fourth values, 99 and -7, must not
        // count.
        QVERIFY(m_facade->deltaE76({50, 0, 0, 99}, {53, 4, 0, -7}, result));
        QCOMPARE(result, 5.0);
        // A pair of the published CIEDE2000 test data.
        QVERIFY(m_facade->deltaE2000(1, 1, 1, {50, 2.6772, -79.7751}, {50, 0, -82.7485}, result));
        // The published result has four decimals, hence the tolerance.
        QVERIFY(qAbs(result - 2.0425) < 1e-4);
        QVERIFY(m_facade->deltaE94(1, 1, 1, {50, 0, 0}, {50, 0, 0}, result));
        QCOMPARE(result, 0.0);
        QVERIFY(m_facade->deltaECMC(2, 1, {60, 20, 20}, {61, 22, 18}, result));
        QVERIFY(result > 0);
        result = 7.5;
        // A colour with only two values is refused, and the result keeps the 7.5 set above.
        QVERIFY(!m_facade->deltaE76({50, 0}, {50, 0, 0}, result));
        QCOMPARE(result, 7.5);
    }

    // Progress is never above 100 and never below the last value shown;
    // cancels without a control do nothing and succeed.
    void progressAndCancel()
    {
        QCOMPARE(m_facade->profileBuildProgress(), -1);
        QCOMPARE(m_facade->profileOptimizationProgress(), -1);
        QVERIFY(m_facade->cancelProfileBuild());
        QVERIFY(m_facade->cancelProfileOptimization());
        // No control means -1, even though 30 was shown before.
        QCOMPARE(QuartzelSDKWrapper::progressOf(nullptr, 30), -1);
        QuvProgressControlRef control = QuvProgressControlObjectCreate(100, nullptr);
        // The second argument is the last value shown. The new control stands at 0, so 0 gives 0
        // while 40 holds at 40.
        QCOMPARE(QuartzelSDKWrapper::progressOf(control, 0), 0);
        QCOMPARE(QuartzelSDKWrapper::progressOf(control, 40), 40);
        QVERIFY(QuartzelSDKWrapper::cancelProfileBuild(control));
        QVERIFY(mainLogText().contains("Sending <Cancel profile build> command successful"));
        QuvProgressControlObjectRelease(control);
    }

    void blackCurves()
    {
        const QList<BlackCoordinate> points = m_facade->getPresetBlackCurvePoints(30, 90, 4);
        QVERIFY(points.size() >= 3);
        QCOMPARE(points.first().x(), 0.0);
        QCOMPARE(points.last().x(), 90.0);
        QCOMPARE(points.last().y(), 100.0);
        // Curve type 9 is not known: the list is empty and the log says so, where type 4 above
        // gives points.
        QVERIFY(m_facade->getPresetBlackCurvePoints(30, 90, 9).isEmpty());
        QVERIFY(mainLogText().contains("Failed to obtain black curve points"));

        QVector<double> k, l;
        for (const BlackCoordinate& point : points) {
            k << point.x();
            l << point.y();
        }
        QVector<double> at(200), values(200);
        // Spreads 200 samples over 0 to 100, the last being 199 / 1.99 = 100.
        for (int i = 0; i < 200; ++i)
            at[i] = i / 1.99;
        // Returns 0 on success. The curve is read from y to x: sample 0 gives 0, and sample 100
        // gives 90, the x of the last point.
        QCOMPARE(m_facade->getBlackCurveInterpolation(k.data(), l.data(), k.size(), at.data(), values.data(), 200), 0);
        QCOMPARE(values.first(), 0.0);
        QVERIFY(qAbs(values.last() - 90.0) < 1e-9);
    }

    // The white point tag changes, and nothing else does.
    void whitePointTag()
    {
        const QString path = m_folder.filePath("white.icc");
        QVERIFY(QFile::copy(builtinProfile("CMYK-Profile.icc"), path));
        // QFile::copy takes the permissions over, so a read-only original would give a copy the
        // facade cannot write to.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const auto before = tagsBut(path, cmsSigMediaWhitePointTag);
        Quvx::LabColorValue white(95, 0, -2);
        QVERIFY(m_facade->setProfileWhitePoint(path, white));
        QCOMPARE(tagsBut(path, cmsSigMediaWhitePointTag), before);
        Quvx::LabColorValue back;
        QVERIFY(m_facade->getProfileWhitePoint(path, back));
        // The tag stores XYZ in fixed-point numbers, so the Lab values come back with a small
        // rounding error.
        QVERIFY(qAbs(back.L() - 95) < 0.01);
        QVERIFY(qAbs(back.a()) < 0.01);
        QVERIFY(qAbs(back.b() + 2) < 0.01);

        QVERIFY(!m_facade->setProfileWhitePoint(m_folder.filePath("missing.icc"), white));
    }

    void profileQueries()
    {
        const QString notAProfile = m_folder.filePath("text.icc");
        QFile file(notAProfile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a profile at all, just some text to read");
        // Closed before the queries so that the text is on disk when the facade opens the path.
        file.close();

        QVERIFY(!m_facade->profileDescription(builtinProfile("sRGB-Profile.icc")).isEmpty());
        QVERIFY(m_facade->profileDescription(notAProfile).isEmpty());
        // Recognisable start values: after the failed query the white must still read 1 for L.
        Quvx::LabColorValue white(1, 2, 3);
        QVERIFY(!m_facade->getProfileWhitePoint(notAProfile, white));
        QCOMPARE(white.L(), 1.0);
        QVERIFY(mainLogText().contains("Error calling QuvEditableICCProfileFromPathCreate() in "
                                       "QuartzelSDKWrapper::getProfileWhitePoint()"));

        // One entry to begin with, so a failed call can be seen to leave the list alone. After the
        // good profile there are three, with the extra inks at indexes 1 and 2.
        QVector<Quvx::LabColorValue> colors(1);
        QVERIFY(!m_facade->extraColorsFromProfile(notAProfile, colors));
        QCOMPARE(colors.size(), 1);
        QVERIFY(m_facade->extraColorsFromProfile(builtinProfile("CMYK_2-Profile.icc"), colors));
        QCOMPARE(colors.size(), 3);
        QVERIFY(colors[1].a() > 0 && colors[2].a() < 0); // orange, then green

        double ratio = -5;
        QVERIFY(!m_facade->profileContrastRatio(notAProfile, ratio));
        QCOMPARE(ratio, -5.0);
        QVERIFY(displayLogText().contains("Error getting contrast ration from profile"));
        QCOMPARE(QuartzelSDKWrapper::iccExtension(), QStringLiteral(".icc"));
    }

    void pictures()
    {
        const QString picture = m_folder.filePath("picture.png");
        // Two flat halves, red on the left and blue on the right.
        QImage image(64, 32, QImage::Format_RGB32);
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 32; ++y)
                image.setPixel(x, y, x < 32 ? qRgb(200, 30, 30) : qRgb(30, 30, 200));
        QVERIFY(image.save(picture));

        QList<Quvx::Patch> patches;
        // An entry from before the calls. Both failing calls must leave it as the only one, and
        // the successful call adds its 12 to it, making 13.
        patches.append(Quvx::Patch());
        QVERIFY(!m_facade->extractColorsFromImage(patches, picture, 0));
        QVERIFY(mainLogText().contains("Attempted to extract 0 colors from image. Ignored."));
        QVERIFY(!m_facade->extractColorsFromImage(patches, m_folder.filePath("none.png"), 3));
        QCOMPARE(patches.size(), 1);
        QVERIFY(m_facade->extractColorsFromImage(patches, picture, 12));
        QCOMPARE(patches.size(), 13);

        // No embedded profile: a null pixmap and two lines in the display log.
        const QPixmap result = m_facade->transformImageToProfile(picture, m_folder.filePath("out.png"),
                                                                 builtinProfile("sRGB-Profile.icc"));
        QVERIFY(result.isNull());
        QVERIFY(displayLogText().contains("The image selected does not have an embedded profile."));
        QVERIFY(displayLogText().contains("Transform image failure params: Image ["));
    }

    // The before/after view's sample pictures, as staged with the program.
    void shippedPreviewPictures()
    {
        const QDir folder(PalimorTest::stageDir() + "/Resources/preview-images");
        const QStringList names = folder.entryList({QStringLiteral("*.tif")}, QDir::Files);
        // An empty folder would otherwise let the loop pass without testing a picture.
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            // Each picture is written to the same output path, as only the returned pixmap is
            // checked.
            const QPixmap shown = m_facade->transformImageToProfile(
                folder.filePath(name), m_folder.filePath(QStringLiteral("shown.tif")), builtinProfile("sRGB-Profile.icc"));
            QVERIFY2(!shown.isNull(), qPrintable(name));
        }
    }
};

// QPixmap needs a GUI application, so this test cannot use the guiless main of the parameter
// tests.
PALIMOR_TEST_MAIN(TestFacadePrinterServices)
#include "tst_FacadePrinterServices.moc"
