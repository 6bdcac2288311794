// The save dialog as a user answers it: the chosen filter, a typed name, and
// the name that comes back (and that the replace question is about).
#include "SaveFileDialog.h"
#include "TestEnvironment.h"

#include "FileDialogSeen.h"
#include "ModalAnswer.h"
#include "WidgetInput.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two entries share *.txt, so a returned ending does not tell which filter was chosen; the tests
// compare the filter text as well. The filter texts used below must match these entries exactly,
// since one is also looked up in the dialog's type list.
const char* const Filters = "Measurement Files (*.mxf);;Images (*.tif *.tiff);;Palimor CGATS CIELab (*.txt);;"
                            "Tab Delimited Text files (TDT) (*.txt);;All files (*)";

}

// getSaveFileName blocks until the dialog closes, so each test sets up its answer first and lets
// the onDialog callback act on the open dialog. Checks on the outcome come after the call has
// returned.
class tst_SaveFileDialog : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a typed name, the filter, the mode and the name expected back. The modes part
    // only when the name ends in an ending that another filter offers: "lab.mxf" under the CGATS
    // filter becomes "lab.txt" with FollowFilter and stays "lab.mxf" with KeepOffered.
    void typedNameTakesTheFilterEnding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        // The mode travels as an int, so the enum needs no meta type declaration; the test casts
        // it back at the call.
        QTest::addColumn<int>("endings");
        QTest::addColumn<QString>("returned");
        const int follow = int(SaveFileDialog::Endings::FollowFilter);
        const int keep = int(SaveFileDialog::Endings::KeepOffered);
        const QString cgats = QStringLiteral("Palimor CGATS CIELab (*.txt)");
        const QString tdt = QStringLiteral("Tab Delimited Text files (TDT) (*.txt)");
        const QString mxf = QStringLiteral("Measurement Files (*.mxf)");
        const QString images = QStringLiteral("Images (*.tif *.tiff)");
        QTest::newRow("no dot, CGATS") << "lab" << cgats << follow << "lab.txt";
        QTest::newRow("dot in name, CGATS") << "lab.run3" << cgats << follow << "lab.run3.txt";
        // "2" is an ending no filter offers, so even KeepOffered appends: "run.2" gives
        // "run.2.txt".
        QTest::newRow("number after dot, CGATS") << "run.2" << cgats << keep << "run.2.txt";
        QTest::newRow("dot in name, TDT") << "run.2" << tdt << keep << "run.2.txt";
        QTest::newRow("dot in name, mxf") << "lab.run3" << mxf << follow << "lab.run3.mxf";
        QTest::newRow("own ending") << "lab.txt" << cgats << follow << "lab.txt";
        // Endings compare without regard to case, and the typed capitals come back unchanged.
        QTest::newRow("own ending in capitals") << "LAB.TXT" << cgats << follow << "LAB.TXT";
        QTest::newRow("second ending of the filter") << "chart.tiff" << images << follow << "chart.tiff";
        // A filter with several endings appends its first: "chart.v2" gets ".tif", while the row
        // above keeps ".tiff" as it also belongs to the filter.
        QTest::newRow("dot in name, images") << "chart.v2" << images << follow << "chart.v2.tif";
        QTest::newRow("other filter's ending, filter decides") << "lab.mxf" << cgats << follow << "lab.txt";
        QTest::newRow("other filter's ending, kept") << "lab.mxf" << cgats << keep << "lab.mxf";
        // Only the last part is replaced, and only because ".tif" is offered by another filter;
        // the inner ".b" stays.
        QTest::newRow("dot and other ending, filter decides") << "a.b.tif" << mxf << follow << "a.b.mxf";
        // The pattern * names no ending, so there is nothing to append or replace.
        QTest::newRow("filter without ending") << "lab.run3" << "All files (*)" << follow << "lab.run3";
        // A trailing dot counts as part of the name and not as an empty ending, hence the two
        // dots.
        QTest::newRow("only a dot ending") << "lab." << cgats << follow << "lab..txt";
        // A name keeps an offered ending; a dot inside it or the ending of a
        // kind not offered is no ending of the chosen filter's.
        QTest::newRow("unknown ending, offered kept") << "other.abc" << images << keep << "other.abc.tif";
        // The part after the last dot is "0 Gantrel"; taken for an ending, it would cost the title
        // its tail.
        QTest::newRow("dotted title, offered kept") << "JC.strip v1.0 Gantrel" << images << keep
                                                    << "JC.strip v1.0 Gantrel.tif";
        QTest::newRow("no ending, offered kept") << "chart" << images << keep << "chart.tif";
        QTest::newRow("only a dot ending, offered kept") << "chart." << images << keep << "chart..tif";
        QTest::newRow("unoffered kind, offered kept") << "mw.pdf" << images << keep << "mw.pdf.tif";
        QTest::newRow("unoffered kind in capitals, offered kept") << "mw.PDF" << images << keep << "mw.PDF.tif";
    }
    void typedNameTakesTheFilterEnding()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(int, endings);
        QFETCH(QString, returned);
        // The directory is new and empty, so no typed name can meet an existing file and raise the
        // replace question.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString chosen = filter;
        QString path;
        {
            ModalAnswer answer;
            answer.onDialog = PalimorTest::saveAs(dir.filePath(typed), filter);
            // The proposed name "x" occurs in no row, so a matching result must come from the
            // typed name.
            path = SaveFileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), dir.filePath(QStringLiteral("x")),
                                                   QString::fromLatin1(Filters), &chosen,
                                                   SaveFileDialog::Endings(endings));
            // One entry means that no second dialog, such as a question or a warning, came up.
            QCOMPARE(answer.seen, QStringList{"QFileDialog"});
        }
        // Typing another filter's ending must not switch the filter, as with "lab.mxf" under
        // CGATS.
        QCOMPARE(chosen, filter);
        QCOMPARE(path, dir.filePath(returned));
    }

    // A proposed name with dots of its own (a chart title) keeps them: the
    // dialog shows it with the chosen filter's ending, and another filter
    // changes only that ending. A name that ends in an offered ending keeps
    // the dialog's own handling.
    void proposedNameKeepsItsDots_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<QString>("returned");
        const QString title = QStringLiteral("IT8.7-4 CMYK visual 1P Ostrel");
        // The last dot stands before "7-4 CMYK visual 1P Ostrel"; a plain suffix swap would leave
        // only "IT8" and the new ending.
        QTest::newRow("title with dots") << title << title + ".mxf" << title + ".txt" << title + ".txt";
        QTest::newRow("number after a dot") << "run.2" << "run.2.mxf" << "run.2.txt" << "run.2.txt";
        // Without a dot the field shows the bare name under both filters; the ending is added only
        // to the returned path.
        QTest::newRow("no dot") << "My measurement" << "My measurement" << "My measurement" << "My measurement.txt";
        QTest::newRow("offered ending") << "lab.mxf" << "lab.mxf" << "lab.txt" << "lab.txt";
    }
    void proposedNameKeepsItsDots()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, shown);
        QFETCH(QString, shownAfter);
        QFETCH(QString, returned);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString chosen = QStringLiteral("Measurement Files (*.mxf)");
        const QString cgats = QStringLiteral("Palimor CGATS CIELab (*.txt)");
        QString first;
        QString afterFilter;
        ModalAnswer answer;
        // The callback runs inside getSaveFileName and writes to locals of this method, which
        // outlive the call.
        answer.onDialog = [&](QDialog* dialog) {
            // These are the object names inside Qt's own file dialog. If either is not found, both
            // recorded texts stay empty and the comparisons below fail.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (!name || !types)
                return;
            // Read before the filter changes, because the change rewrites the name.
            first = name->text();
            QApplication::setActiveWindow(dialog);
            types->setFocus(Qt::MouseFocusReason);
            // Chosen by keys as a user would: a combo box emits activated only for user input, not
            // for an index set by code.
            PalimorTest::chooseIndexByKeys(types, types->findText(cgats));
            afterFilter = name->text();
        };
        const QString path = SaveFileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), dir.filePath(proposed),
                                                             QString::fromLatin1(Filters), &chosen,
                                                             SaveFileDialog::Endings::KeepOffered);
        QCOMPARE(answer.seen, QStringList{"QFileDialog"});
        QCOMPARE(first, shown);
        QCOMPARE(chosen, cgats);
        QCOMPARE(afterFilter, shownAfter);
        QCOMPARE(path, dir.filePath(returned));
    }

    // The replace question is asked about the name with its ending, before the dialog closes.
    void replaceQuestionNamesTheWrittenFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The typed name will be "run.2", which does not exist; only the completed "run.2.txt"
        // collides.
        QFile existing(dir.filePath(QStringLiteral("run.2.txt")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QString chosen = QStringLiteral("Palimor CGATS CIELab (*.txt)");
        // The question opens inside the dialog's accept, while the dialog's
        // answer is running: a timer of its own answers it, refusing.
        QString question;
        QTimer refuse;
        // Fires every 5 ms in whichever event loop is running, and does nothing until a message
        // box is the active modal widget.
        connect(&refuse, &QTimer::timeout, this, [&] {
            // The file dialog is left to the ModalAnswer.
            if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                return;
            auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer());
            if (!box)
                return;
            // The text is taken before the click, which closes the box.
            question = box->text();
            box->button(QMessageBox::No)->click();
        });
        refuse.start(5);
        ModalAnswer answer;
        const auto typeName = PalimorTest::saveAs(dir.filePath(QStringLiteral("run.2")), chosen);
        int shown = 0;
        // Refused, the dialog stays open with the name; it is then cancelled.
        answer.onDialog = [&](QDialog* dialog) {
            // The first call types the name and the second, after the refusal, cancels. Without
            // the count the name would be typed again and the question would return.
            if (shown++ == 0)
                typeName(dialog);
            else
                dialog->reject();
        };
        const QString path = SaveFileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), dir.filePath("x"),
                                                             QString::fromLatin1(Filters), &chosen);
        QVERIFY(path.isEmpty());
        // The file dialog counts twice, once per answer. The message box is missing from the list
        // because the timer dealt with it.
        QCOMPARE(answer.seen, (QStringList{"QFileDialog", "QFileDialog"}));
        QVERIFY2(question.contains(QStringLiteral("run.2.txt")), qPrintable(question));
    }
};

PALIMOR_TEST_MAIN(tst_SaveFileDialog)
#include "tst_SaveFileDialog.moc"
