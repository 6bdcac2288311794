#include "Customization.h"
#include "FileUtilities.h"
#include "TestEnvironment.h"
#include "WorkspaceUtilities.h"
#include "ModalToAnswer.h"

#include <QAbstractButton>
#include <QDir>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

// Answers the next question box with Yes or No and remembers its text.
class QuestionAnswerer : public QObject
{
    Q_OBJECT
public:
    QStringList asked;

    void answerNext(QMessageBox::StandardButton answer)
    {
        QTimer::singleShot(0, this, [this, answer] { tryAnswer(answer); });
    }

private:
    void tryAnswer(QMessageBox::StandardButton answer)
    {
        auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer());
        if (!box) {
            QTimer::singleShot(10, this, [this, answer] { tryAnswer(answer); });
            return;
        }
        asked.append(box->text());
        box->button(answer)->click();
    }
};

namespace {

QString writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(data);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class TestAssetImport : public QObject
{
    Q_OBJECT

    QTemporaryDir outside;
    QuestionAnswerer answerer;
    QString assets;

private slots:
    void initTestCase()
    {
        assets = WorkspaceUtilities::measurementsFolder(1);
        QVERIFY(assets.endsWith("/Marendo/Tintora/ColorSpaceCMYK/Measurements/"));
    }

    void newFileIsCopiedAfterYes()
    {
        const QString source = writeFile(outside.filePath("chart.mxf"), "first");
        QString destination = assets;
        answerer.answerNext(QMessageBox::Yes);
        QVERIFY(WorkspaceUtilities::copyFileToAssets(destination, source));
        QCOMPARE(destination, assets + "chart.mxf");
        QCOMPARE(readFile(destination), QByteArray("first"));
        QCOMPARE(answerer.asked.last(), QString("Would you like to copy this file to the Tintora Assets?"));
        QCOMPARE(QDir(assets).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void takenNameIsOverwrittenOnlyAfterYes()
    {
        const QString source = writeFile(outside.filePath("chart.mxf"), "second");
        QString destination = assets;
        answerer.answerNext(QMessageBox::No);
        QVERIFY(!WorkspaceUtilities::copyFileToAssets(destination, source));
        QCOMPARE(answerer.asked.last(), QString("Would you like to overwrite the existing file?"));
        QCOMPARE(destination, assets + "chart.mxf");
        QCOMPARE(readFile(destination), QByteArray("first"));

        destination = assets;
        answerer.answerNext(QMessageBox::Yes);
        QVERIFY(WorkspaceUtilities::copyFileToAssets(destination, source));
        QCOMPARE(readFile(destination), QByteArray("second"));
        // Nothing is left over from the copy.
        QCOMPARE(QDir(assets).entryList(QDir::Files | QDir::Hidden), QStringList{"chart.mxf"});
    }

    void linkInPlaceIsReplacedNotFollowed()
    {
        const QString victim = writeFile(outside.filePath("victim.txt"), "keep");
        QVERIFY(QFile::link(victim, assets + "linked.mxf"));
        const QString source = writeFile(outside.filePath("in/linked.mxf"), "new");
        QString destination = assets;
        answerer.answerNext(QMessageBox::Yes);
        QVERIFY(WorkspaceUtilities::copyFileToAssets(destination, source));
        QCOMPARE(readFile(victim), QByteArray("keep"));
        QVERIFY(!QFileInfo(destination).isSymLink());
        QCOMPARE(readFile(destination), QByteArray("new"));
    }

    void failedCopyKeepsTheOldFile()
    {
        QString destination = assets;
        answerer.answerNext(QMessageBox::Yes);
        // A source that cannot be read.
        QVERIFY(!WorkspaceUtilities::copyFileToAssets(destination, outside.filePath("chart.mxf.missing")));
        destination = assets;
        const QString unreadable = writeFile(outside.filePath("x/chart.mxf"), "third");
        QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
        if (QFile(unreadable).open(QIODevice::ReadOnly))
            QSKIP("running with rights that ignore file modes");
        answerer.answerNext(QMessageBox::Yes);
        QVERIFY(!WorkspaceUtilities::copyFileToAssets(destination, unreadable));
        QCOMPARE(readFile(assets + "chart.mxf"), QByteArray("second"));
    }

    void filesThatAreNeverOffered_data()
    {
        QTest::addColumn<QString>("source");
        const QString workspace = FileUtilities::instance()->productSupportFolder();
        QTest::newRow("text") << outside.filePath("notes.txt");
        QTest::newRow("TEXT") << outside.filePath("notes.TxT");
        QTest::newRow("inside the workspace") << workspace + "ColorSpaceRGB/Measurements/a.mxf";
        QTest::newRow("profile in the user's folder")
            << WorkspaceUtilities::userIccProfileFolder() + "Screen.ICM";
        QTest::newRow("profile in the machine's folder") << "/usr/share/color/icc/sRGB.icc";
        QTest::newRow("parent reference") << outside.filePath("in/..");
    }

    void filesThatAreNeverOffered()
    {
        QFETCH(QString, source);
        const int questions = answerer.asked.size();
        QString destination = assets;
        QVERIFY(!WorkspaceUtilities::copyFileToAssets(destination, source));
        QCOMPARE(answerer.asked.size(), questions);
        QString empty;
        QVERIFY(!WorkspaceUtilities::copyFileToAssets(empty, outside.filePath("a.mxf")));
    }

    void profileFromElsewhereIsOffered()
    {
        const QString source = writeFile(outside.filePath("Desktop/Screen.ICM"), "icc");
        QString destination = WorkspaceUtilities::displayMeasurementsFolder();
        answerer.answerNext(QMessageBox::No);
        QVERIFY(!WorkspaceUtilities::copyFileToAssets(destination, source));
        QCOMPARE(answerer.asked.last(), QString("Would you like to copy this file to the Tintora Assets?"));
    }

    void fileNameRules()
    {
        QString message;
        QVERIFY(WorkspaceUtilities::isValidFileName("My chart 2.v1.mxf", &message));
        QCOMPARE(message, QString("Filename contains one or more of the following illegal characters: <>:|\"/\\?*"));
        message.clear();
        QVERIFY(!WorkspaceUtilities::isValidFileName("a/b", &message));
        QVERIFY(message.endsWith("<>:|\"/\\?*"));
        QVERIFY(WorkspaceUtilities::isValidFileName("", &message));
        for (const QChar c : QString("<>:\"/\\|?*"))
            QVERIFY2(!WorkspaceUtilities::isValidFileName(QString("a%1b").arg(c), nullptr), qPrintable(QString(c)));

        FileUtilities* files = FileUtilities::instance();
        QCOMPARE(files->sanitizeFileName("a<b>c:d\"e/f|g?h*i\\j"), QString("a_b_c_d_e_f_g_h_i\\j"));
        QCOMPARE(files->removeIllegalCharacters("a<b>c:d\"e/f|g?h*i\\j"), QString("abcdefghij"));
        QCOMPARE(files->sanitizeFileName(""), QString());
        QCOMPARE(files->removeIllegalCharacters(""), QString());
    }

    void droppedFilePaths_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("path");
        QTest::newRow("encoded blank") << QList<QUrl>{QUrl("file:///Users/x/My%20File.pxf")} << "/Users/x/My File.pxf";
        QTest::newRow("first of two") << QList<QUrl>{QUrl::fromLocalFile("/a/b.mxf"), QUrl::fromLocalFile("/c.mxf")}
                                      << "/a/b.mxf";
        QTest::newRow("other scheme") << QList<QUrl>{QUrl("https://example.org/a.mxf")} << "https://example.org/a.mxf";
        QTest::newRow("none") << QList<QUrl>() << "";
    }

    void droppedFilePaths()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, path);
        QMimeData data;
        data.setUrls(urls);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCOMPARE(FileUtilities::instance()->droppedFilePath(&drop), path);
    }
};

PALIMOR_TEST_MAIN(TestAssetImport)
#include "tst_AssetImport.moc"
