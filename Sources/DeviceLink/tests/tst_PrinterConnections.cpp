/*
 * Tests the raw print sender and the printer management page against small servers on the loopback
 * interface, so no real printer takes part. One server collects the bytes of each raw connection,
 * the other answers attribute queries and keeps the request lines. Tests point the code at them
 * through the shared PalimorSettings, or hand over the address directly. Client and server share
 * one event loop, so results are awaited with signal spies and polling compares; a blocking wait
 * would stall both ends. The settings object outlives a single test, so a value set in one is
 * still there in the next.
 */
#include "HTTPHandler.h"
#include "Management.h"
#include "PalimorSettings.h"
#include "PrintSender.h"
#include "PrivateCups.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A loopback printer port that keeps what each connection sent.
class RawPort : public QObject
{
public:
    RawPort()
    {
        // No port is given, so the system picks a free one; tests read it back through port().
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // The index is taken before the empty entry is added, so the first connection gets
                // 0, and a connection that sends nothing still leaves an empty entry. The handlers
                // keep the index and not a reference, because a later append may move the list's
                // elements.
                const int job = jobs.size();
                jobs << QByteArray();
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, job] { jobs[job] += socket->readAll(); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket, job] {
                    // Takes what is still buffered before closed goes up, so a test that has seen
                    // the count rise can rely on the job being complete.
                    jobs[job] += socket->readAll();
                    ++closed;
                    // The socket is emitting this very signal, so it must not be deleted on the
                    // spot.
                    socket->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    // One entry per connection, in the order in which they were accepted.
    QList<QByteArray> jobs;
    int closed = 0;

private:
    // Declared after jobs and closed, so it is destroyed before them. The sockets it owns may
    // still report a disconnect while they are torn down, and the handlers then write to both
    // members.
    QTcpServer m_server;
};

// A loopback printer web server: answers every request with the page
// given (or closes at once without one) and keeps the request lines.
class AttributeServer : public QObject
{
public:
    explicit AttributeServer(const QByteArray& page, bool answer = true)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this, page, answer] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // The page and the answer flag are captured by value: the constructor's arguments
                // are gone when a request comes in.
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, page, answer] {
                    const QByteArray request = socket->readAll();
                    requests << request.left(request.indexOf("\r\n"));
                    if (answer)
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                                      + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
                    // Closes only after the pending bytes are written, so the page still goes out
                    // whole. With nothing written, the client just sees the connection end.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    // The host:port form that the management address setting takes;
    // failedRequestsLeaveAnEmptyTable() cuts the port out after the colon.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

    QList<QByteArray> requests;

private:
    QTcpServer m_server;
};

QStringList firstColumn(const QTableWidget* table)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, 0) ? table->item(row, 0)->text() : QStringLiteral("<none>"));
    return texts;
}

// One attribute with two values. Tests expect only B from it, because nothing before the first
// closing value tag is taken, and they expect the CMYK flag because of the attribute's name.
const QByteArray CmykPage = "<printer><attribute name=\"undefined-source-cmyk-text-supported\">"
                            "<value syntax=\"name\">A</value><value syntax=\"name\">B</value></attribute></printer>";

}

// The raw print port and the printer management page.
class tst_PrinterConnections : public QObject
{
    Q_OBJECT

private slots:
    // First: the CUPS client keeps the first server it was pointed at.
    void driversOfTheModelAreListed()
    {
        PalimorTest::PrivateCups cups;
        if (!cups.start())
            QSKIP(qPrintable(cups.skipReason()));
        {
            // This page is built while no queue exists yet, and its scope ends before the first
            // one is added.
            Management none;
            QCOMPARE(none.printerList()->count(), 0);
            QCOMPARE(none.selectLabel()->text(), QStringLiteral("Select Printer:\tNo Tessaly Stavro 4460 print drivers found!"));
        }
        QTemporaryDir folder;
        QFile source(QStringLiteral(DEVICELINK_TEST_PPD));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray ppd = source.readAll();
        // Installs a queue whose PPD differs from the test PPD only in the model text, so what
        // gets listed can depend on the queue name and the model alone. The file is closed inside
        // the condition so that its buffered text is on disk before CUPS reads it.
        const auto addQueue = [&](const QString& queue, const QByteArray& model) {
            QByteArray text = ppd;
            text.replace("Palimor Test PostScript CMYK", model);
            const QString path = folder.filePath(queue + ".ppd");
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && (file.close(), true)
                && cups.addQueue(queue, path);
        };
        // The four queues mark the limits of the match: letter case does not matter and text may
        // follow the model, but "446" is one digit short, and a queue named stavro_4460 does not
        // count when its model is another.
        QVERIFY(addQueue("Office", "Tessaly STAVRO 4460 PS"));
        QVERIFY(addQueue("Proof", "tessaly stavro 4460 pcl"));
        QVERIFY(addQueue("Other", "Tessaly Stavro 446"));
        QVERIFY(addQueue("stavro_4460", "Palimor Test"));
        PalimorSettings::instance()->setPrinterManagementAddress(QString());
        Management page;
        QStringList listed;
        for (int i = 0; i < page.printerList()->count(); ++i)
            listed << page.printerList()->itemText(i);
        // Sorted, so the test does not depend on the order in which the queues are returned.
        listed.sort();
        QCOMPARE(listed, (QStringList{"Office", "Proof"}));
        // Proves that this queue was really installed, so it is missing from the list because of
        // its model and not because adding it failed.
        QVERIFY(Management::installedPrinterNames().contains("Other"));
        QCOMPARE(page.selectLabel()->text(), QStringLiteral("Select Printer:"));
    }

    void defaultPortIsTheRawPrintPort()
    {
        PalimorSettings::instance()->remove(QStringLiteral("Raw Print Port"));
        QCOMPARE(PalimorSettings::instance()->rawPrintPort(), 9100);
        // 70000 lies above 65535, the highest TCP port, so reading the setting gives the default
        // again.
        PalimorSettings::instance()->setRawPrintPort(70000);
        QCOMPARE(PalimorSettings::instance()->rawPrintPort(), 9100);
    }

    void jobArrivesInLatin1_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QStringLiteral("%!\nshowpage\n") << QByteArray("%!\nshowpage\n");
        // U+00FC and U+00DF have the Latin-1 bytes FC and DF, while the euro sign has none and
        // becomes a question mark. The expected literal is split because the letter e would
        // otherwise be read as one more hex digit after \xdf.
        QTest::newRow("Latin-1 and beyond") << QStringLiteral("Gr\u00fc\u00dfe \u20ac") << QByteArray("Gr\xfc\xdf" "e ?");
        // An empty job still connects, closes and reports its end; the printer sees one connection
        // without bytes.
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void jobArrivesInLatin1()
    {
        QFETCH(QString, job);
        RawPort printer;
        PalimorSettings::instance()->setRawPrintPort(printer.port());
        PrintSender sender;
        QSignalSpy done(&sender, &PrintSender::sgDone);
        sender.send(QStringLiteral("127.0.0.1"), job, true);
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().first().toInt(), 4000);
        // The sender can report the end before the printer side has read everything, so the bytes
        // are compared only once the connection is closed there.
        QTRY_COMPARE(printer.closed, 1);
        QCOMPARE(printer.jobs.size(), 1);
        QTEST(printer.jobs.first(), "bytes");
    }

    void jobsFollowOneAnother()
    {
        RawPort printer;
        PalimorSettings::instance()->setRawPrintPort(printer.port());
        PrintSender sender;
        QSignalSpy done(&sender, &PrintSender::sgDone);
        // The event loop does not run between this send and the next, so both share one connection
        // and one end signal, and the printer never sees "first".
        sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("first"), false);
        // Replaces the text of the job that is still connecting.
        sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("second"), false);
        QVERIFY(done.wait(5000));
        // Sent only after the end of the previous job was reported, so it gets a connection of its
        // own.
        sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("third"), false);
        QTRY_COMPARE(done.size(), 2);
        QTRY_COMPARE(printer.closed, 2);
        QCOMPARE(printer.jobs, (QList<QByteArray>{"second", "third"}));
    }

    void refusedPortSendsNothing()
    {
        quint16 unused = 0;
        {
            // Opened and destroyed at once to get a port number that was free a moment ago and has
            // no listener now, so connecting to it is refused.
            RawPort gone;
            unused = gone.port();
        }
        PalimorSettings::instance()->setRawPrintPort(unused);
        PrintSender sender;
        QSignalSpy done(&sender, &PrintSender::sgDone);
        // The sender's own socket is watched, because a refused job gives no signal of the sender
        // to wait for.
        auto* socket = sender.findChild<QTcpSocket*>();
        QVERIFY(socket);
        QSignalSpy refused(socket, &QAbstractSocket::errorOccurred);
        sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("lost"), false);
        // The refusal ends the job: no end of a job is reported.
        QVERIFY(refused.wait(5000));
        QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);
        // Gives an end signal that might still be queued the chance to arrive before the count is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(done.size(), 0);
        // The next job tries again.
        RawPort printer;
        PalimorSettings::instance()->setRawPrintPort(printer.port());
        sender.send(QStringLiteral("127.0.0.1"), QStringLiteral("again"), false);
        QVERIFY(done.wait(5000));
        QTRY_COMPARE(printer.jobs, QList<QByteArray>{"again"});
    }

    void attributePageFillsTheTable()
    {
        AttributeServer printer(CmykPage);
        PalimorSettings::instance()->setPrinterManagementAddress(printer.address());
        // Building the page is enough to start the first query, so the address has to be set
        // before.
        Management page;
        QCOMPARE(page.objectName(), QStringLiteral("Form"));
        QTRY_COMPARE(firstColumn(page.profileList()), QStringList{"B"});
        // Both attributes are asked for in a single request, and no second one has been sent so
        // far.
        QCOMPARE(printer.requests,
                 QList<QByteArray>{"GET /get-printer-attributes?requested-attributes=undefined-source-cmyk-text-supported,"
                                   "undefined-source-rgb-text-supported HTTP/1.1"});
        QCOMPARE(page.profileList()->columnCount(), 3);
        QCOMPARE(page.profileList()->horizontalHeaderItem(2)->text(), QStringLiteral("IP Address"));
        // A second query drops the header labels.
        page.queryLater(0);
        // The server counts a request before the page has read the reply, so the header and the
        // rows are polled as well.
        QTRY_COMPARE(printer.requests.size(), 2);
        QTRY_VERIFY(page.profileList()->horizontalHeaderItem(0) == nullptr);
        QTRY_COMPARE(firstColumn(page.profileList()), QStringList{"B"});
    }

    void pagesAreReadAsTheyCome_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("cmyk");
        QTest::newRow("two values") << CmykPage << QStringList{"B"} << true;
        // The only closing tag is the first one, and the text before it is dropped, so A is lost.
        QTest::newRow("value before the first end") << QByteArray("<value syntax=\"name\">A</value>rest") << QStringList()
                                                   << false;
        // A value starts after the last > before its closing tag: "a>b" gives "b".
        QTest::newRow("value holding >") << QByteArray("x</value><value syntax=\"name\">a>b</value>")
                                         << QStringList{"b"} << false;
        QTest::newRow("no values") << QByteArray("<html>no printer here</html>") << QStringList() << false;
        static const char garbage[] = "\x01\x02</value>\x00<value syntax=\"name\">C</value>";
        // The size is passed explicitly, since a plain C string would end at the NUL; minus one
        // drops the literal's own terminator. C is not expected although it follows a closing tag,
        // because it stands behind the NUL.
        QTest::newRow("garbage after a NUL") << QByteArray(garbage, int(sizeof garbage) - 1) << QStringList() << false;
    }
    void pagesAreReadAsTheyCome()
    {
        QFETCH(QByteArray, page);
        AttributeServer printer(page);
        HTTPHandler handler;
        QSignalSpy done(&handler, &HTTPHandler::sgDoneParsing);
        handler.get(QStringLiteral("/get-printer-attributes?x=1"), printer.address());
        QVERIFY(done.wait(5000));
        QTEST(done.first().at(0).toStringList(), "values");
        QTEST(done.first().at(1).toBool(), "cmyk");
    }

    // Without a usable address, or without an answer, the table ends empty.
    void failedRequestsLeaveAnEmptyTable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("asked");
        QTest::newRow("no address") << QString() << false;
        // The %1 is replaced by the server's port in the test, as it is known only once the server
        // listens. This row and the next two must be turned down before any request is sent.
        QTest::newRow("a path in the address") << QStringLiteral("127.0.0.1:%1/admin") << false;
        QTest::newRow("a user in the address") << QStringLiteral("root@127.0.0.1:%1") << false;
        QTest::newRow("a query in the address") << QStringLiteral("127.0.0.1:%1?x") << false;
        QTest::newRow("no answer") << QStringLiteral("127.0.0.1:%1") << true;
    }
    void failedRequestsLeaveAnEmptyTable()
    {
        QFETCH(QString, address);
        AttributeServer printer(CmykPage, false);
        const QString port = printer.address().section(QLatin1Char(':'), 1);
        PalimorSettings::instance()->setPrinterManagementAddress(address.contains("%1") ? address.arg(port) : address);
        Management page;
        QTRY_COMPARE(page.profileList()->rowCount(), 0);
        QTRY_COMPARE(page.profileList()->horizontalHeaderItem(0) == nullptr, false);
        // The table may be empty simply because nothing has happened yet, so a late request or
        // reply gets time to show up before the final checks.
        QTest::qWait(50);
        QCOMPARE(page.profileList()->rowCount(), 0);
        QTEST(!printer.requests.isEmpty(), "asked");
    }
};

// The generated moc code is included after this because the Q_OBJECT class is defined in a source
// file and not in a header.
PALIMOR_TEST_MAIN(tst_PrinterConnections)
#include "tst_PrinterConnections.moc"
