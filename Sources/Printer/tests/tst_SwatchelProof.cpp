// The reference-chart proof: its chart and model against LittleCMS, the
// saved TIFF with the profile embedded, and the page.
#include "CancellingPrintDialogs.h"
#include "ModalAnswer.h"
#include "AppLayout.h"
#include "DuruvAzovovoChart.h"
#include "DuruvAzovovoModel.h"
#include "DuruvAzovovoView.h"
#include "LogText.h"
#include "PrintDialogs.h"
#include "ProfilesDirectory.h"
#include "TestEnvironment.h"

#include <Quartzel.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <lcms2.h>
#include <tiffio.h>

namespace {

QVector<double> coordinates(QuvColorRef color, int count)
{
    QVector<double> values(64, 0);
    KZRStatus status = KZR_SUCCESS;
    QuvColorGetCoordinates(color, values.data(), &status);
    values.resize(count);
    return values;
}

QByteArray embeddedProfile(const QString& tiffPath)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(tiffPath).constData(), "r");
    if (!tif)
        return QByteArray();
    uint32_t size = 0;
    void* data = nullptr;
    QByteArray profile;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &data))
        profile = QByteArray(static_cast<const char*>(data), int(size));
    TIFFClose(tif);
    return profile;
}

// A copy of a profile with a chromatic adaptation tag (identity: the profile
// is already D50), as printer profiles from profiling tools carry one.
bool copyWithAdaptation(const QString& source, const QString& target)
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(QFile::encodeName(source).constData(), "r");
    if (!profile)
        return false;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const bool ok = cmsWriteTag(profile, cmsSigChromaticAdaptationTag, identity)
                    && cmsSaveProfileToFile(profile, QFile::encodeName(target).constData());
    cmsCloseProfile(profile);
    return ok;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class TestSwatchelProof : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_cmykProfile;
    QString m_rgbProfile;
    QString m_cmykPlus2Profile;

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(palimor);
        QVERIFY(m_folder.isValid());
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        const QString builtIn = ProfilesDirectory::builtInProfilesFolder();
        m_cmykProfile = m_folder.filePath(QStringLiteral("CMYK-Profile.icc"));
        m_cmykPlus2Profile = m_folder.filePath(QStringLiteral("CMYK_2-Profile.icc"));
        QVERIFY(copyWithAdaptation(builtIn + QStringLiteral("CMYK-Profile.icc"), m_cmykProfile));
        QVERIFY(copyWithAdaptation(builtIn + QStringLiteral("CMYK_2-Profile.icc"), m_cmykPlus2Profile));
        m_rgbProfile = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
        QVERIFY(QFile::exists(m_cmykProfile));
        QVERIFY(QFile::exists(ProfilesDirectory::getInstance()->labProfilePath()));
        PrintDialogs::install(nullptr);
    }

    void referenceChart()
    {
        DuruvAzovovoModel model;
        QCOMPARE(model.referenceColorCount(), 24);
        QCOMPARE(model.updateGamutWarnings(true), -1);
        QCOMPARE(model.printerType(), -1);
        QVERIFY(!model.chartImage(400, 400).isNull());
    }

    // The device values are LittleCMS's L*a*b* to device of the same profile.
    void deviceValuesOfTheProfile()
    {
        DuruvAzovovoModel model;
        QSignalSpy animate(&model, &DuruvAzovovoModel::sgAnimateUpdate);
        QVERIFY(model.setActiveProfile(m_cmykProfile));
        QCOMPARE(model.printerType(), 1);
        QCOMPARE(animate.count(), 1);
        QCOMPARE(model.patchCount(), 24);
        cmsHPROFILE lab = cmsOpenProfileFromFile(QFile::encodeName(ProfilesDirectory::getInstance()->labProfilePath()).constData(), "r");
        cmsHPROFILE printer = cmsOpenProfileFromFile(QFile::encodeName(m_cmykProfile).constData(), "r");
        QVERIFY(lab && printer);
        cmsHTRANSFORM transform = cmsCreateTransform(lab, TYPE_Lab_DBL, printer, TYPE_CMYK_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
        QVERIFY(transform);
        for (int i = 0; i < model.patchCount(); ++i) {
            const QVector<double> labValues = coordinates(model.labColors()[i], 3);
            cmsCIELab input{labValues[0], labValues[1], labValues[2]};
            double expected[4] = {0};
            cmsDoTransform(transform, &input, expected, 1);
            const QVector<double> device = coordinates(model.deviceColors()[i], 4);
            for (int c = 0; c < 4; ++c)
                QVERIFY2(qAbs(device[c] - expected[c]) * 2.55 <= 1.0,
                         qPrintable(QStringLiteral("patch %1 channel %2: %3 against %4").arg(i).arg(c).arg(device[c]).arg(expected[c])));
        }
        cmsDeleteTransform(transform);
        cmsCloseProfile(lab);
        cmsCloseProfile(printer);
        QVERIFY(!model.profileColorSpaceName().isEmpty());
    }

    void refusedProfiles()
    {
        DuruvAzovovoModel model;
        QVERIFY(model.setActiveProfile(m_rgbProfile));
        QCOMPARE(model.printerType(), 0);
        const QVector<double> device = coordinates(model.deviceColors()[3], 3);
        // An empty or missing path changes nothing.
        QVERIFY(!model.setActiveProfile(QString()));
        QVERIFY(!model.setActiveProfile(m_folder.filePath(QStringLiteral("missing.icc"))));
        QCOMPARE(model.printerType(), 0);
        QCOMPARE(coordinates(model.deviceColors()[3], 3), device);
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("DuruvAzovovoModel::setActiveProfile(): Empty profilePath.")));
        // A file that is no profile: released, type -1, charts kept.
        const QString broken = m_folder.filePath(QStringLiteral("broken.icc"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(400, 'x'));
        file.close();
        QVERIFY(!model.setActiveProfile(broken));
        QCOMPARE(model.printerType(), -1);
        QCOMPARE(coordinates(model.deviceColors()[3], 3), device);
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Could not get profile from '%1'.").arg(broken)));
        // CMYK with two extra inks is accepted.
        QVERIFY(model.setActiveProfile(m_cmykPlus2Profile));
        QCOMPARE(model.printerType(), 3);
    }

    void gamutMarks_data()
    {
        QTest::addColumn<bool>("outside");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("lightness");
        QTest::addColumn<int>("mark");
        QTest::newRow("in gamut") << false << true << 20.0 << 0;
        QTest::newRow("L* exactly 35.0: dark") << true << true << 35.0 << 2;
        QTest::newRow("L* 35.01: light") << true << true << 35.01 << 1;
        QTest::newRow("L* unread") << true << false << 80.0 << 0;
    }
    void gamutMarks()
    {
        QFETCH(bool, outside);
        QFETCH(bool, read);
        QFETCH(double, lightness);
        QFETCH(int, mark);
        QCOMPARE(DuruvAzovovoModel::gamutMark(outside, read, lightness), mark);
    }

    void gamutWarnings()
    {
        DuruvAzovovoModel model;
        QVERIFY(model.setActiveProfile(m_cmykProfile));
        const int marked = model.updateGamutWarnings(true);
        QVERIFY(marked >= 0 && marked <= 24);
        QCOMPARE(model.updateGamutWarnings(false), 0);
    }

    void savedChartEmbedsTheProfile()
    {
        DuruvAzovovoModel model;
        QVERIFY(model.setActiveProfile(m_cmykProfile));
        const QString path = m_folder.filePath(QStringLiteral("proof.tif"));
        model.saveChartImage(path, 0);
        QCOMPARE(embeddedProfile(path), fileBytes(m_cmykProfile));
        // A chart that cannot be written gets no profile and no embedding error.
        model.saveChartImage(m_folder.filePath(QStringLiteral("no/folder/proof.tif")), 0);
        QVERIFY(!PalimorTest::mainLogText().contains(QStringLiteral("Failed to embed the profile")));
    }

    void page()
    {
        DuruvAzovovoModel model;
        DuruvAzovovoView view(&model);
        QSignalSpy buttons(&view, &DuruvAzovovoView::sgEnableWorkflowButton);
        view.resize(900, 700);
        view.show();
        DuruvAzovovoForm& form = view.form();
        QCOMPARE(form.lblProfileColorSpace->text(), QStringLiteral("N/A"));
        QCOMPARE(form._titleLabel->text(), QStringLiteral("Select a profile..."));
        QVERIFY(!form._btnPrint->isEnabled());
        QVERIFY(!form._btnSaveAs->isEnabled());
        QCOMPARE(buttons.count(), 2);
        QCOMPARE(buttons.at(1).at(1).toBool(), false);

        // A dropped URL in capitals loads the path after its first seven characters.
        const QString copy = m_folder.filePath(QStringLiteral("PRINTER.ICM"));
        QFile::copy(m_cmykProfile, copy);
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("FILE://") + copy)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &drop);
        QCOMPARE(model.activeProfilePath(), QFileInfo(copy).canonicalFilePath());
        QVERIFY(form._btnPrint->isEnabled());
        QCOMPARE(form._titleLabel->text(), QStringLiteral("PRINTER.ICM"));

        // Printing (the panel cancelled) moves to the comparison.
        CancellingDialogs dialogs;
        PrintDialogs::install(&dialogs);
        form._btnPrint->click();
        PrintDialogs::install(nullptr);
        QCOMPARE(dialogs.pageCounts, QList<int>{1});
        QCOMPARE(view.processStep(), eCheckerProcessStep::Compare);
        // The page image was written in a private folder of the temporary
        // folder, which is gone with it.
        const QString log = PalimorTest::mainLogText();
        const QString marker = QStringLiteral("Swatchel temp file: '");
        const int at = log.lastIndexOf(marker);
        QVERIFY(at >= 0);
        const QString image = log.mid(at + marker.size()).section(QLatin1Char('\''), 0, 0);
        const QFileInfo imageFolder(QFileInfo(image).absolutePath());
        QCOMPARE(imageFolder.absolutePath(), QDir(QDir::tempPath()).absolutePath());
        QVERIFY(imageFolder.fileName().startsWith(QStringLiteral("Palimor-")));
        QVERIFY(!imageFolder.exists());

        // A new profile goes back to the plain picture; a CMYK+2 profile is
        // refused for printing and saved as a TIFF.
        view.setActiveProfile(m_cmykPlus2Profile);
        QCOMPARE(view.processStep(), eCheckerProcessStep::Preview);
        {
            ModalAnswer answers;
            form._btnPrint->click();
            QCOMPARE(answers.seen, QStringList{QStringLiteral("Only CMYK and RGB are supported for direct printing.\nFor "
                                                              "other colorspaces, save a TIFF image and print externally.")});
        }
        QCOMPARE(view.processStep(), eCheckerProcessStep::Preview);
        const QString saved = m_folder.filePath(QStringLiteral("six inks.tif"));
        {
            ModalAnswer answers;
            answers.onDialog = [saved](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(saved);
            };
            form._btnSaveAs->click();
        }
        // The six-ink page is written; the engine's image codec cannot carry
        // a profile into it and says so in the log.
        QVERIFY(QFile::exists(saved));
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Failed to embed the profile: %1 into %2.").arg(m_cmykPlus2Profile, saved)));
        QCOMPARE(view.processStep(), eCheckerProcessStep::Compare);

        // Out-of-gamut marks follow the box.
        form._outOfGamutCkb->click();
        QVERIFY(!view.chartPicture().isNull());
        // A refused profile leaves the page without output.
        view.setActiveProfile(m_folder.filePath(QStringLiteral("missing.icc")));
        QVERIFY(!form._btnPrint->isEnabled());
        QCOMPARE(form.lblProfileColorSpace->text(), QStringLiteral("N/A"));
    }
};

PALIMOR_TEST_MAIN(TestSwatchelProof)
#include "tst_SwatchelProof.moc"
