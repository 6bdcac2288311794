#include "AttributePair.h"
#include "CrossLibraryLinker.h"
#include "FileUtilities.h"
#include "OverrideCursor.h"
#include "StringsFactory.h"
#include "TestEnvironment.h"

#include <QTranslator>

namespace {

class StringsTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "StringsFactory") != 0)
            return QString();
        return QStringLiteral("<%1>").arg(QString::fromUtf8(sourceText));
    }
    bool isEmpty() const override { return false; }
};

QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

Qt::CursorShape currentOverride()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor;
}

}

class TestSmallServices : public QObject
{
    Q_OBJECT
private slots:
    void nestedOverrideCursors()
    {
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        {
            OverrideCursor wait(Qt::WaitCursor);
            QCOMPARE(currentOverride(), Qt::WaitCursor);
            {
                OverrideCursor arrow(Qt::ArrowCursor);
                QCOMPARE(currentOverride(), Qt::ArrowCursor);
            }
            QCOMPARE(currentOverride(), Qt::WaitCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void registryKeepsTheFirstObject()
    {
        int first = 1;
        int second = 2;
        QCOMPARE(CrossLibraryLinker::getOrRegister("PathHandler", &first), &first);
        QCOMPARE(CrossLibraryLinker::getOrRegister("PathHandler", &second), &first);
        // A null object leaves the name free for the next caller.
        QCOMPARE(CrossLibraryLinker::getOrRegister("Empty", nullptr), nullptr);
        QCOMPARE(CrossLibraryLinker::getOrRegister("Empty", &second), &second);
    }

    void anotherModulesRegistry()
    {
        int own = 1;
        int foreign = 2;
        CrossLibraryLinker::getOrRegister("Shared", &own);
        CrossLibraryLinker::Registry other{{"Shared", &foreign}};
        CrossLibraryLinker linker;
        linker.setRegistry(&other);
        QCOMPARE(linker.registry(), &other);
        QCOMPARE(CrossLibraryLinker::getOrRegister("Shared", &own), &foreign);
        CrossLibraryLinker::resetRegistry();
        QCOMPARE(CrossLibraryLinker::getOrRegister("Shared", &foreign), &own);
    }

    void parseAttributes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("pair") << "NumberOfRows=12" << true << "NumberOfRows" << "12";
        QTest::newRow("blanks kept") << " PatchSizeX = 6.5" << true << " PatchSizeX " << " 6.5";
        QTest::newRow("empty name") << "=value" << true << "" << "value";
        QTest::newRow("empty value") << "name=" << true << "name" << "";
        QTest::newRow("two signs") << "a=b=c" << false << "old" << "kept";
        QTest::newRow("no sign") << "plain" << false << "old" << "kept";
    }

    void parseAttributes()
    {
        QFETCH(QString, text);
        QFETCH(bool, parsed);
        AttributePair pair;
        pair.name = "old";
        pair.value = "kept";
        QCOMPARE(pair.parse(text), parsed);
        QTEST(pair.name, "name");
        QTEST(pair.value, "value");
        const QString message = QString("ERROR  AttributePair.cpp:38 : Error parsing attribute '%1'.\n").arg(text);
        QCOMPARE(mainLogText().contains(message), !parsed);
    }

    void stringsAreTranslatedOnceInTheirContext()
    {
        StringsFactory* strings = StringsFactory::getInstance();
        QCOMPARE(strings->none, QString());
        StringsTranslator translator;
        QCoreApplication::installTranslator(&translator);
        strings->init();
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(strings->patchSets, QString("<Patch Sets>"));
        QCOMPARE(strings->referenceChart, QString("<Swatchel>"));
        QCOMPARE(strings->blank, QString(" "));
        QCOMPARE(strings->measurementGeometry, QString("45 : 0"));
        QCOMPARE(strings->printerKinds, QString("<CMYK Printer><RGB Printer>"));
        QCOMPARE(strings->cmykPrinter, QString("<CMYK Printer>"));
        QCOMPARE(strings->dropDataHint.arg("a.mxf"),
                 QString("<Drag the file a.mxf to the desired workflow button below or double click on it to load the data >"));

        delete strings;
        QVERIFY(StringsFactory::getInstance()->patchSets.isEmpty());
    }
};

PALIMOR_TEST_MAIN(TestSmallServices)
#include "tst_SmallServices.moc"
