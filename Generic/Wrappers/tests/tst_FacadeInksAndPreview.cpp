// The facade's extra-ink profiles, spot-colour corrections, print-preview
// preparation and updates, and the cached "before" display profile.

#include "BlackTypedSettings.h"
#include "CmykColorValue.h"
#include "AppLayout.h"
#include "EngineString.h"
#include "FileUtilities.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "Patch.h"
#include "ProfileSettingsInfo.h"
#include "ProfilesDirectory.h"
#include "QuartzelSDKWrapper.h"
#include "WholeFile.h"
#include "RgbColorValue.h"
#include "TaggedPicture.h"
#include "TestEnvironment.h"
#include "LogText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

// Lets a list of patches be used as a test data column, through addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<Quvx::Patch>)

using PalimorTest::displayLogText;
using PalimorTest::mainLogText;

namespace {

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Quvx::Patch labPatch(double L, double a, double b)
{
    Quvx::Patch patch;
    patch.addTargetColor(Quvx::LabColorValue(L, a, b));
    return patch;
}

// The four components are ink amounts on a scale from 0 to 100.
Quvx::Patch cmykPatch(double c, double m, double y, double k)
{
    Quvx::Patch patch;
    patch.addTargetColor(Quvx::CmykColorValue(QVector<double>{c, m, y, k}));
    return patch;
}

// Paper, cyan, magenta, yellow, black, then the extra inks given.
QList<Quvx::Patch> inkPatches(const QList<Quvx::Patch>& extraInks)
{
    // The order is fixed: five base patches at indexes 0 to 4, so the first extra ink is at index
    // 5. Tests that replace the paper or an extra ink rely on these positions.
    QList<Quvx::Patch> inks{labPatch(95, 0, 0), labPatch(60, -57, -36), labPatch(53, 72, -52), labPatch(94, 4, 79),
                            labPatch(5, 0, 1)};
    return inks + extraInks;
}

// Gives the coordinates of the patch's target colour, or an empty vector if it has none. The call
// fills the pointer before the pointer is tested, and the whole && expression is the condition, so
// a null pointer is not followed.
QVector<double> targetOf(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    return patch.targetColor(value) && value ? value->coordinates() : QVector<double>();
}

// Straight-line distance in L*a*b*, built from two nested hypot calls. Differences of 1, 2 and 2
// give hypot(2, 2), about 2.83, and then hypot(1, 2.83), which is 3.
double distance(const Quvx::LabColorValue& one, const Quvx::LabColorValue& other)
{
    return std::hypot(one.L() - other.L(), std::hypot(one.a() - other.a(), one.b() - other.b()));
}

using PalimorTest::writeTaggedPicture;


// A blank CMYK TIFF with the built-in CMYK profile embedded.
bool writeTaggedCmykPicture(const QString& path, int width, int height)
{
    // The picture is made in two steps, because embedding a profile reads one file and writes
    // another: the bare TIFF goes to a side file first and the tagged copy to the requested path.
    // One status variable runs through all the calls.
    KZRStatus status = KZR_SUCCESS;
    QuvQuartzelImageRef image = QuvQuartzelImageCreateAndSetup(width, height, 4, kQuvColorSpace_CMYK, 0, &status);
    const QString plain = path + ".plain.tif";
    EngineString plainPath(plain), profile(ProfilesDirectory::getInstance()->cmykProfilePath()), output(path);
    QuvQuartzelImageSaveAsTiff(image, plainPath.uniString(), &status);
    // The image is released whether or not the save worked; only the embedding step depends on the
    // status.
    QuvQuartzelImageRelease(image);
    if (status == KZR_SUCCESS)
        QuvImageEmbedProfile(plainPath.uniString(), profile.uniString(), output.uniString(), &status);
    return status == KZR_SUCCESS;
}

// Stops at the first pixel that fails the test. An image without pixels passes, so callers check
// the size before relying on this.
bool allPixels(const QImage& image, const std::function<bool(QRgb)>& test)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!test(image.pixel(x, y)))
                return false;
        }
    }
    return true;
}

QImage filledImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // qRgb sets alpha to 255, so the fill is opaque blue. It serves as a marker: any pixel the
    // facade did not overwrite still shows it.
    image.fill(qRgb(0, 0, 255));
    return image;
}

}

// All slots work on one facade, which keeps the prepared preview picture from one call to the next
// and across slots. Each preview test therefore prepares its own picture and does not count on
// what an earlier one left behind.
class TestFacadeInksAndPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Both pointers are borrowed from singletons and are not deleted here. They are set in
    // initTestCase, which runs before the data functions that also use them.
    QuartzelSDKWrapper* m_facade = nullptr;
    ProfilesDirectory* m_profiles = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The cached "before" profile lives in the temporary folder.
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
        // The profiles folder is filled from the staged built-in profiles.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        m_facade = QuartzelSDKWrapper::instance();
        m_profiles = ProfilesDirectory::getInstance();
        if (!QFile::exists(m_profiles->cmykProfilePath()))
            QSKIP("the built-in profiles are not staged");
    }

    void extraInkProfileTakesTheInkColours_data()
    {
        QTest::addColumn<QList<Quvx::Patch>>("extraInks");
        QTest::addColumn<QString>("profile");
        // The number of extra inks decides which profile file is written, so each row names the
        // file to read back: one ink goes to the Plus1 profile and four go to the Plus4 profile.
        QTest::newRow("one ink") << QList<Quvx::Patch>{labPatch(65, 50, 70)} << m_profiles->cmykPlus1ProfilePath();
        QTest::newRow("four inks") << QList<Quvx::Patch>{labPatch(65, 50, 70), labPatch(55, -60, 30),
                                                         labPatch(48, 68, 45), labPatch(30, 20, -60)}
                                   << m_profiles->cmykPlus4ProfilePath();
    }

    void extraInkProfileTakesTheInkColours()
    {
        QFETCH(QList<Quvx::Patch>, extraInks);
        QFETCH(QString, profile);
        // The marker text shows that a successful call does not write to the error argument.
        QString error = "untouched";
        QVERIFY(m_facade->createCmykPlusNProfile(inkPatches(extraInks), error));
        QCOMPARE(error, QString("untouched"));
        QVector<Quvx::LabColorValue> colors;
        QVERIFY(m_facade->extraColorsFromProfile(profile, colors));
        QCOMPARE(colors.size(), extraInks.size());
        for (int i = 0; i < extraInks.size(); ++i) {
            const QVector<double> lab = targetOf(extraInks[i]);
            // The inks must come back in the order they were given, each within 0.01 of its L*a*b*
            // value.
            QVERIFY2(distance(colors[i], Quvx::LabColorValue(lab[0], lab[1], lab[2])) < 0.01,
                     qPrintable(QString("extra ink %1").arg(i + 1)));
        }
    }

    void extraInkProfileRefusals_data()
    {
        QTest::addColumn<QList<Quvx::Patch>>("inks");
        QTest::addColumn<QString>("error");
        // The allowed range is tested just outside both ends: five patches contain no extra ink,
        // and ten contain five, one more than the largest profile used here takes. Both are
        // refused without an error text.
        QTest::newRow("5 patches") << inkPatches({}) << QString("untouched");
        QList<Quvx::Patch> ten = inkPatches({labPatch(65, 50, 70), labPatch(55, -60, 30), labPatch(48, 68, 45),
                                             labPatch(30, 20, -60), labPatch(70, 0, 0)});
        QTest::newRow("10 patches") << ten << QString("untouched");
        QList<Quvx::Patch> blackPaper = inkPatches({labPatch(65, 50, 70)});
        blackPaper[0] = labPatch(0, 0, 0);
        // This is the one row where the error text changes, because here the refusal comes from
        // the engine call and not from a check on the patches.
        QTest::newRow("paper the engine refuses") << blackPaper << QString("Error in QuvProfileCmykPlusNCreate()");
        // The empty patch takes index 5, the place of the first extra ink, and then receives an
        // RGB target in place of an L*a*b* one.
        QList<Quvx::Patch> rgbInk = inkPatches({Quvx::Patch()});
        rgbInk[5].addTargetColor(Quvx::RgbColorValue(QVector<double>{1, 0.5, 0}));
        QTest::newRow("ink without L*a*b*") << rgbInk << QString("untouched");
    }

    void extraInkProfileRefusals()
    {
        QFETCH(QList<Quvx::Patch>, inks);
        QFETCH(QString, error);
        // The rows with six patches would write the Plus1 profile, so its bytes are compared to
        // show that a refused call does not overwrite the existing file.
        const QByteArray before = contentsOf(m_profiles->cmykPlus1ProfilePath());
        QString text = "untouched";
        QVERIFY(!m_facade->createCmykPlusNProfile(inks, text));
        QCOMPARE(text, error);
        QCOMPARE(contentsOf(m_profiles->cmykPlus1ProfilePath()), before);
    }

    void spotCorrectionsSurroundEachSpot()
    {
        const QString cmyk = m_profiles->cmykProfilePath();
        const QList<Quvx::Patch> spots{cmykPatch(40, 20, 10, 0), cmykPatch(5, 60, 70, 10)};
        // The list starts with one patch to show that the call replaces its content. Two spots
        // with five patches each must give exactly 10; appending would give 11.
        QList<Quvx::Patch> corrections{Quvx::Patch()};
        QVERIFY(m_facade->generateSpotColorCorrection(cmyk, 1, spots, corrections));
        QCOMPARE(corrections.size(), 10);
        for (int i = 0; i < corrections.size(); ++i) {
            const Quvx::Patch& patch = corrections[i];
            // Each spot fills one row of five columns, so patch 7 belongs to row 1, column 2.
            QCOMPARE(patch.location.row, i / 5);
            QCOMPARE(patch.location.column, i % 5);
            QCOMPARE(targetOf(patch).size(), 4);
        }
        // The first patch of a cluster is the spot colour itself.
        for (int spot = 0; spot < 2; ++spot) {
            // The comparison is made in L*a*b* through the same profile, because different ink
            // amounts can print the same colour. The clusters start at patches 0 and 5.
            Quvx::LabColorValue wanted, made;
            QVERIFY(wanted.importWithProfile(cmyk, targetOf(spots[spot])));
            QVERIFY(made.importWithProfile(cmyk, targetOf(corrections[5 * spot])));
            QVERIFY2(distance(wanted, made) < 1.5, qPrintable(QString::number(distance(wanted, made))));
        }
    }

    void spotCorrectionRefusals_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("option");
        QTest::addColumn<QList<Quvx::Patch>>("spots");
        // An empty text in this column means that the call must log nothing at all. Otherwise the
        // text only has to appear somewhere in the new log lines.
        QTest::addColumn<QString>("logged");
        const QList<Quvx::Patch> cmykSpots{cmykPatch(40, 20, 10, 0)};
        QTest::newRow("no profile") << QString() << 1 << cmykSpots << QString();
        QTest::newRow("L*a*b* profile") << m_profiles->labProfilePath() << 1 << cmykSpots
                                        << QString("unknown profile colorspace. [%1]").arg(m_profiles->labProfilePath());
        QTest::newRow("option outside the list") << m_profiles->cmykProfilePath() << 7 << cmykSpots
                                                 << QString("Error generating spot cluster patches. Error: 27");
        Quvx::Patch rgbSpot;
        rgbSpot.addTargetColor(Quvx::RgbColorValue(QVector<double>{0.2, 0.4, 0.6}));
        QTest::newRow("spot without a CMYK target")
            << m_profiles->cmykProfilePath() << 1 << QList<Quvx::Patch>{rgbSpot}
            << QString("QuartzelSDKWrapper::generateSpotColorCorrection(): ");
    }

    void spotCorrectionRefusals()
    {
        QFETCH(QString, profile);
        QFETCH(int, option);
        QFETCH(QList<Quvx::Patch>, spots);
        QFETCH(QString, logged);
        // The patch with 1, 2, 3, 4 is a marker: a refused call must neither clear the list nor
        // add to it.
        QList<Quvx::Patch> corrections{cmykPatch(1, 2, 3, 4)};
        // The log grows over the whole run, so its length is noted first and only the text added
        // by this call is examined. Otherwise a message from an earlier row could satisfy the
        // check.
        const int logSize = mainLogText().size();
        QVERIFY(!m_facade->generateSpotColorCorrection(profile, option, spots, corrections));
        QCOMPARE(corrections.size(), 1);
        QCOMPARE(targetOf(corrections[0]), (QVector<double>{1, 2, 3, 4}));
        const QString newLines = mainLogText().mid(logSize);
        if (logged.isEmpty())
            QVERIFY(newLines.isEmpty());
        else
            QVERIFY2(newLines.contains(logged), qPrintable(newLines));
    }

    void printPreviewPreparation_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("large, resized") << 3000 << 1500;
        QTest::newRow("small, kept") << 800 << 600;
    }

    void printPreviewPreparation()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString picture = m_folder.filePath(QString("tagged-%1.png").arg(width));
        QVERIFY(writeTaggedPicture(picture, width, height));
        QVERIFY(m_facade->preparePrintPreview(picture));
        // A second preparation replaces the first.
        QVERIFY(m_facade->preparePrintPreview(picture));
        m_facade->releasePrintPreview();
        // The second release finds nothing prepared and must do no harm.
        m_facade->releasePrintPreview();
    }

    void printPreviewRefusals()
    {
        const QString untagged = m_folder.filePath("untagged.png");
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QVERIFY(image.save(untagged));
        // Preparation needs the picture's embedded profile as the starting point of its
        // transforms, so a picture saved without one is refused.
        QVERIFY(!m_facade->preparePrintPreview(untagged));

        // Without the CMYK preview profile no transform can be made.
        const QString tagged = m_folder.filePath("tagged-small.png");
        QVERIFY(writeTaggedPicture(tagged, 30, 20));
        const QString cmykPreview = m_profiles->cmykPreviewProfilePath();
        QVERIFY(QFile::rename(cmykPreview, cmykPreview + ".away"));
        const bool prepared = m_facade->preparePrintPreview(tagged);
        // The profile is put back before the result is checked. A failing QVERIFY leaves the
        // function at once, so checking first could leave the profile renamed for the tests that
        // follow.
        QVERIFY(QFile::rename(cmykPreview + ".away", cmykPreview));
        QVERIFY(!prepared);
        QVERIFY(mainLogText().contains(QRegularExpression(
            "Error <\\d+> in QuvGetPrintPreviewTransformPerceptualCMYK\\(\\)")));
        // The same picture is accepted once the profile is back, which shows that the missing
        // profile caused the refusal and not the picture.
        QVERIFY(m_facade->preparePrintPreview(tagged));

        const QString missing = m_folder.filePath("missing.png");
        QVERIFY(!m_facade->preparePrintPreview(missing));
        QVERIFY(mainLogText().contains(
            QString("****************** Error loading image '%1' (missing from Palimor directory?).").arg(missing)));
    }

    void previewUpdatesNeedPreparation_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<int>("channel");
        QTest::newRow("not prepared") << false << 0;
        // Channel 0 is the composite and 1 to 4 are the separations, so 5 and -1 are the nearest
        // values outside the range on either side.
        QTest::newRow("channel 5") << true << 5;
        QTest::newRow("channel -1") << true << -1;
    }
    void previewUpdatesNeedPreparation()
    {
        QFETCH(bool, prepared);
        QFETCH(int, channel);
        const QString picture = m_folder.filePath("tagged-refusal.png");
        QVERIFY(writeTaggedPicture(picture, 60, 30));
        // The picture is prepared in every row and released again where none is wanted. That way a
        // preview kept from an earlier slot cannot make the unprepared row pass or fail by chance.
        QCOMPARE(m_facade->preparePrintPreview(picture), true);
        if (!prepared)
            m_facade->releasePrintPreview();
        const QString before = mainLogText();
        QImage image = filledImage(7, 5);
        // QImage shares its pixels until one copy is written to, so this copy keeps the original
        // content even if the call draws into the other image.
        const QImage untouched = image;
        ProfileSettingsInfo settings;
        m_facade->updateProfileSettingsPreview(settings, image, channel);
        QCOMPARE(image, untouched);
        QVERIFY(mainLogText().mid(before.size())
                    .contains("Invalid parameter for QuartzelSDKWrapper::updateProfileSettingsPreview()"));
    }

    // An RGB picture: the composite through the L*a*b* transform, the
    // separations as white with the ink as opacity; the picture's size wins.
    void previewOfAnRgbPicture()
    {
        const QString picture = m_folder.filePath("tagged-preview.png");
        QVERIFY(writeTaggedPicture(picture, 3000, 1500));
        QVERIFY(m_facade->preparePrintPreview(picture));
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        QImage composite = filledImage(40, 30);
        m_facade->updateProfileSettingsPreview(settings, composite, 0);
        // The 3000 by 1500 picture is previewed at a third of its size, 1000 by 500. This replaces
        // the 40 by 30 of the image passed in and keeps the 2 to 1 proportions.
        QCOMPARE(composite.size(), QSize(1000, 500));
        // The orange of the picture, printed: opaque, red above blue, no trace of the blue fill.
        QVERIFY(allPixels(composite, [](QRgb p) { return qAlpha(p) == 255 && qRed(p) > qBlue(p) + 40; }));
        QList<int> opacities;
        for (int channel = 1; channel <= 4; ++channel) {
            QImage separation = filledImage(40, 30);
            m_facade->updateProfileSettingsPreview(settings, separation, channel);
            QCOMPARE(separation.size(), QSize(1000, 500));
            // The picture is one flat colour, so a separation must be uniform as well: the first
            // pixel stands for all of them, and its alpha value carries the amount of ink.
            const QRgb first = separation.pixel(0, 0);
            QVERIFY(allPixels(separation, [first](QRgb p) {
                return p == first && qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
            }));
            opacities << qAlpha(first);
        }
        // Orange takes far more yellow than cyan.
        QVERIFY2(opacities[0] != opacities[2], qPrintable(QString::number(opacities[0])));
    }

    void previewOfACmykPictureGoesThroughTiff()
    {
        const QString picture = m_folder.filePath("tagged-cmyk.tif");
        QVERIFY(writeTaggedCmykPicture(picture, 50, 40));
        QVERIFY(m_facade->preparePrintPreview(picture));
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        // The blue fill has red and green at 0, so a single pixel left over from it would fail the
        // limits of 200 below.
        QImage composite = filledImage(10, 10);
        m_facade->updateProfileSettingsPreview(settings, composite, 0);
        // The TIFF goes through the process's own folder and is gone after use.
        QVERIFY(!QFile::exists(QDir::tempPath() + "/cmykImage.tif"));
        QVERIFY(!QFile::exists(WholeFile::privateTempPath(QStringLiteral("cmykImage.tif"))));
        QCOMPARE(composite.size(), QSize(50, 40));
        // Blank paper prints as a light colour, not the blue fill.
        QVERIFY(allPixels(composite, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200; }));
    }

    void previewFailureKeepsTheScaledImage()
    {
        const QString picture = m_folder.filePath("tagged-failure.png");
        QVERIFY(writeTaggedPicture(picture, 80, 20));
        QVERIFY(m_facade->preparePrintPreview(picture));
        // These settings make the engine's apply step fail although the picture itself was
        // prepared without trouble.
        BlackTypedSettings settings(3);
        settings.setColorSpace(1);
        QImage image = filledImage(8, 4);
        m_facade->updateProfileSettingsPreview(settings, image, 0);
        // The image passed in as 8 by 4 comes back at the picture's size of 80 by 20 and is still
        // blue in the middle. Scaling therefore happens before the step that fails, and the
        // failure does not undo it.
        QCOMPARE(image.size(), QSize(80, 20));
        QCOMPARE(image.pixel(40, 10), qRgb(0, 0, 255));
        QVERIFY(mainLogText().contains(QRegularExpression("Error <\\d+> in QuvApplyPrintPreviewCImg\\(\\)")));
    }

    void noBeforeProfileLeavesNoCache()
    {
        // An older cache file is planted first. With no display profile to store, the call has to
        // remove that file, or a later comparison could use a profile that belongs to an earlier
        // state.
        const QString cache = QuartzelSDKWrapper::beforeProfileCachePath();
        QFile older(cache);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older cached profile");
        // Closing writes the buffered text to disk and lets go of the file before the facade deals
        // with the same path.
        older.close();
        // Offscreen there is no display, hence no display profile.
        m_facade->cacheBeforeProfile(0);
        QVERIFY(!QFile::exists(cache));
        QVERIFY(displayLogText().contains("No before profile to cache."));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestFacadeInksAndPreview)
#include "tst_FacadeInksAndPreview.moc"
