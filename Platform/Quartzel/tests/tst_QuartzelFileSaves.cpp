#include "EngineTestSupport.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <lcms2.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>


// The engine replaces the files it writes whole: on a disk that fills up at
// any point of the save, after a save that was killed half-way, and under a
// name of up to 255 bytes, which saves again and again.
using namespace EngineTest;
using PalimorTest::bytesOf;
using PalimorTest::filesIn;

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A name of exactly `bytes` bytes ending in ".icc".
QString nameOfBytes(int bytes)
{
    return QString(bytes - 4, QLatin1Char('p')) + QStringLiteral(".icc");
}

// The profile at source opened for editing and saved under target.
KZRStatus saveAs(const QString& source, const QString& target)
{
    KZRStatus status = -1;
    QuvEditableICCProfileRef profile = QuvEditableICCProfileFromPathCreate(text(source).get(), &status);
    if (status != KZR_SUCCESS)
        return status;
    QuvEditableICCProfileSaveToPath(profile, text(target).get(), &status);
    QuvEditableICCProfileRelease(profile);
    return status;
}

}

class tst_QuartzelFileSaves : public QObject
{
    Q_OBJECT
    QTemporaryDir sources_;
    QString source_;
    qint64 savedSize_ = 0;

private slots:
    void initTestCase()
    {
        source_ = sources_.filePath(QStringLiteral("sRGB.icc"));
        cmsHPROFILE profile = cmsCreate_sRGBProfile();
        QVERIFY(cmsSaveProfileToFile(profile, QFile::encodeName(source_).constData()));
        cmsCloseProfile(profile);
        const QString measure = sources_.filePath(QStringLiteral("measure.icc"));
        QCOMPARE(saveAs(source_, measure), KZR_SUCCESS);
        savedSize_ = QFileInfo(measure).size();
        QVERIFY(savedSize_ > 100);
    }

    void fullDiskKeepsThePreviousProfile_data()
    {
        QTest::addColumn<int>("room");
        for (const PalimorTest::Room& room : PalimorTest::Rooms)
            QTest::newRow(room.name) << room.percent;
    }
    void fullDiskKeepsThePreviousProfile()
    {
        QFETCH(int, room);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("saved.icc"));
        const QByteArray previous("the profile as it was");
        QVERIFY(writeBytes(target, previous));
        KZRStatus status = -1;
        {
            const PalimorTest::FileSizeLimit full(PalimorTest::limitFor(savedSize_, room));
            status = saveAs(source_, target);
        }
        QVERIFY2(status == KZR_FILE_WRITE_ERROR || status == KZR_DISK_FULL, qPrintable(QString::number(status)));
        QCOMPARE(bytesOf(target), previous);
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("saved.icc")});
    }

    // The process dies in the write (SIGXFSZ at the size limit stands for a
    // kill -9 at that moment): the previous profile stays, and what the save
    // left beside it goes at the next save of that profile.
    void killedSaveLeavesNothingAfterTheNextOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short name") << QStringLiteral("saved.icc");
        QTest::newRow("255-byte name") << nameOfBytes(255);
    }
    void killedSaveLeavesNothingAfterTheNextOne()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString target = folder.filePath(name);
        QCOMPARE(saveAs(source_, target), KZR_SUCCESS);
        const QByteArray previous = bytesOf(target);
        QVERIFY(PalimorTest::killedWhileWriting(rlim_t(savedSize_ / 2), [&] { saveAs(source_, target); }));
        QCOMPARE(bytesOf(target), previous);
        QCOMPARE(filesIn(folder.path()).size(), 2);

        QCOMPARE(saveAs(source_, target), KZR_SUCCESS);
        QCOMPARE(filesIn(folder.path()), QStringList{name});
    }

    void longNamesSaveAgain_data()
    {
        QTest::addColumn<int>("bytes");
        for (const int bytes : {245, 249, 255})
            QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(bytes))) << bytes;
    }
    void longNamesSaveAgain()
    {
        QFETCH(int, bytes);
        QTemporaryDir folder;
        const QString name = nameOfBytes(bytes);
        const QString target = folder.filePath(name);
        QCOMPARE(saveAs(source_, target), KZR_SUCCESS);
        QVERIFY(writeBytes(target, "old"));
        QCOMPARE(saveAs(source_, target), KZR_SUCCESS);
        QCOMPARE(QFileInfo(target).size(), savedSize_);
        QCOMPARE(filesIn(folder.path()), QStringList{name});
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_QuartzelFileSaves)
#include "tst_QuartzelFileSaves.moc"
