#include "AppcastReader.h"
#include "ProxyTrap.h"
#include "TestEnvironment.h"
#include "UpdateChecker.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

QByteArray appcast(const QByteArray& items)
{
    // Binds the sparkle prefix that the items passed in rely on; without it their versions would
    // not be recognised.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "<channel><title>Tintora</title>\n"
           + items + "</channel></rss>\n";
}

QByteArray release(const QByteArray& version, const QByteArray& extra = QByteArray())
{
    // The version sits on the enclosure, so feeds made with this go through the reader's enclosure
    // path, not the item's version element.
    return "<item><title>Tintora " + version + "</title>"
           "<enclosure url=\"https://example.com/tintora-" + version + ".tar.gz\" sparkle:version=\"" + version
        + "\" length=\"10\" type=\"application/octet-stream\"/>" + extra + "</item>\n";
}

}

class TestUpdateChecker : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString writeFeed(const QString& name, const QByteArray& contents)
    {
        // The file is closed when this returns, so its contents are written out before a checker
        // reads them.
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return QUrl::fromLocalFile(file.fileName()).toString();
    }

private slots:
    void newestRelease_data()
    {
        QTest::addColumn<QByteArray>("feed");
        // Counts the releases left after the reader has dropped unsuitable items, not the items in
        // the feed. An empty "newest" means that none is above 1.0.0.0.
        QTest::addColumn<int>("releases");
        QTest::addColumn<QString>("newest");
        // Compared as text, 1.9.0 would come out above 1.10.0; the order in the feed must not
        // matter either.
        QTest::newRow("numeric order") << appcast(release("1.9.0") + release("1.10.0") + release("1.2")) << 3 << "1.10.0";
        QTest::newRow("none above ours") << appcast(release("1.0") + release("0.9.5")) << 2 << "";
        QTest::newRow("version on the item")
            << appcast("<item><title>T</title><sparkle:version>2.1</sparkle:version>"
                       "<enclosure url=\"https://example.com/t.tar.gz\" length=\"1\" type=\"x\"/></item>")
            << 1 << "2.1";
        // The first item has no enclosure for Linux and is dropped. In the second the Windows
        // enclosure is skipped, so its 2.5 must not become the release's version.
        QTest::newRow("other systems left out")
            << appcast("<item><title>Mac only</title><enclosure url=\"https://example.com/t.dmg\" sparkle:os=\"macos\" "
                       "sparkle:version=\"3.0\"/></item>"
                       "<item><title>Both</title><enclosure url=\"https://example.com/t.exe\" sparkle:os=\"windows\" "
                       "sparkle:version=\"2.5\"/><enclosure url=\"https://example.com/t.tar.gz\" sparkle:os=\"linux\" "
                       "sparkle:version=\"2.0\"/></item>")
            << 1 << "2.0";
        // A release without a version is left out quietly; it does not fail the rest of the feed.
        QTest::newRow("release without a version")
            << appcast("<item><title>T</title><enclosure url=\"https://example.com/t.tar.gz\"/></item>" + release("1.1"))
            << 1 << "1.1";
        // A feed with no releases is still a readable feed.
        QTest::newRow("empty channel") << appcast("") << 0 << "";
    }

    void newestRelease()
    {
        QFETCH(QByteArray, feed);
        QFETCH(int, releases);
        QFETCH(QString, newest);
        QList<AppcastItem> items;
        QString error;
        QVERIFY2(AppcastReader::read(feed, items, &error), qPrintable(error));
        QCOMPARE(items.size(), releases);
        const std::optional<AppcastItem> found = AppcastReader::newestAfter(items, "1.0.0.0");
        // When nothing is found the empty string stands in, which equals the empty "newest" of
        // those rows.
        QCOMPARE(found ? found->version : QString(), newest);
    }

    void releaseFields()
    {
        // Covers markup inside a title, an internal version that differs from the displayed one,
        // and a link with a scheme that is not for the web. The bad link costs the item its
        // download URL but not its place in the list.
        const QByteArray feed = appcast(
            "<item><title>Tintora <b>1.5</b></title>"
            "<sparkle:releaseNotesLink>https://example.com/notes/1.5.html</sparkle:releaseNotesLink>"
            "<enclosure url=\"javascript:alert(1)\" sparkle:version=\"1500\" sparkle:shortVersionString=\"1.5\"/></item>");
        QList<AppcastItem> items;
        QVERIFY(AppcastReader::read(feed, items));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].title, QString("Tintora 1.5"));
        QCOMPARE(items[0].version, QString("1500"));
        QCOMPARE(items[0].displayVersion, QString("1.5"));
        QCOMPARE(items[0].releaseNotesUrl, QUrl("https://example.com/notes/1.5.html"));
        // Only web links are kept.
        QVERIFY(items[0].downloadUrl.isEmpty());
    }

    void unreadableFeeds_data()
    {
        QTest::addColumn<QByteArray>("feed");
        // The item is still open when the channel closes, which is an XML error.
        QTest::newRow("broken XML") << QByteArray("<rss><channel><item></channel>");
        // This one is well-formed and is refused because it has no rss element.
        QTest::newRow("not a feed") << QByteArray("<html><body>Not found</body></html>");
        QTest::newRow("empty") << QByteArray();
        // The names a0 to a149999 all differ, so the element has no duplicate attributes and is
        // well-formed; it is the sheer number that must be refused.
        QByteArray attributes;
        for (int i = 0; i < 150000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("150000 attributes") << QByteArray("<rss><channel><item" + attributes + "/></channel></rss>");
        // The tags are balanced and stand inside rss, so again nothing but the depth of 100000 is
        // wrong.
        QTest::newRow("deep nesting")
            << QByteArray("<rss>" + QByteArray("<n>").repeated(100000) + QByteArray("</n>").repeated(100000) + "</rss>");
    }

    void unreadableFeeds()
    {
        QFETCH(QByteArray, feed);
        // The list starts with one entry, so finding it empty afterwards proves that a failed read
        // clears it.
        QList<AppcastItem> items{AppcastItem()};
        QString error;
        QVERIFY(!AppcastReader::read(feed, items, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(items.isEmpty());
    }

    void localFeed()
    {
        const QString feed = writeFeed("appcast.xml", appcast(release("1.2.0") + release("1.4.1")));
        UpdateChecker checker;
        // Both spies exist before the check starts, so no early signal is missed.
        QSignalSpy available(&checker, &UpdateChecker::updateAvailable);
        QSignalSpy current(&checker, &UpdateChecker::upToDate);
        QVERIFY(checker.check(feed, "1.0.0.0"));
        QVERIFY(available.wait(5000));
        // The item comes back out of a QVariant, which needs the metatype declared for it.
        const auto item = available.at(0).at(0).value<AppcastItem>();
        QCOMPARE(item.version, QString("1.4.1"));
        QCOMPARE(item.downloadUrl, QUrl("https://example.com/tintora-1.4.1.tar.gz"));

        // The same checker is used again, now with the newest version as its own. That must end in
        // upToDate, and the count of available updates stays at the one from before.
        QVERIFY(checker.check(feed, "1.4.1"));
        QVERIFY(current.wait(5000));
        QCOMPARE(available.size(), 1);
    }

    void failedChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        // An empty name stands for a file that is never written.
        QTest::newRow("missing file") << "" << QByteArray();
        QTest::newRow("not a feed") << "page.html" << QByteArray("<html/>");
        // The feed is valid and offers 9.0, above the current version. The comment alone holds as
        // many spaces as the limit allows, so with the markup around it the file is too large;
        // reading it anyway would report an update.
        QTest::newRow("too large") << "huge.xml"
                                   << appcast(release("9.0") + "<!--" + QByteArray(UpdateChecker::MaximumFeedSize, ' ') + "-->");
    }

    void failedChecks()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        const QString feed = name.isEmpty() ? QUrl::fromLocalFile(folder.filePath("absent.xml")).toString()
                                            : writeFeed(name, contents);
        UpdateChecker checker;
        QSignalSpy available(&checker, &UpdateChecker::updateAvailable);
        QSignalSpy failed(&checker, &UpdateChecker::checkFailed);
        // The URL itself is acceptable in these rows, so check returns true and the failure shows
        // up later as a signal.
        QVERIFY(checker.check(feed, "1.0.0.0"));
        QVERIFY(failed.wait(5000));
        QCOMPARE(available.size(), 0);
    }

    // Only https and local feeds are fetched; nothing else reaches the network.
    void networkUse_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("request");
        QTest::newRow("no feed") << "" << false << "";
        QTest::newRow("blank feed") << "   " << false << "";
        QTest::newRow("plain http") << "http://127.0.0.1:%1/appcast.xml" << false << "";
        QTest::newRow("ftp") << "ftp://127.0.0.1:%1/appcast.xml" << false << "";
        // An https request through a proxy opens with a CONNECT line naming host and port. The
        // "invalid" domain is reserved and belongs to no real server.
        QTest::newRow("https") << "https://updates.example.invalid/appcast.xml" << true
                               << "CONNECT updates.example.invalid:443 HTTP/1.1";
    }

    void networkUse()
    {
        QFETCH(QString, feed);
        QFETCH(bool, started);
        QFETCH(QString, request);
        // Started before the check, so that any connection the checker opens is caught here.
        PalimorTest::ProxyTrap proxy;
        QVERIFY(proxy.start());
        // Refused addresses point at the port the proxy really listens on, so a request sent by
        // mistake would be counted.
        if (feed.contains("%1"))
            feed = feed.arg(proxy.port());
        UpdateChecker checker;
        QSignalSpy failed(&checker, &UpdateChecker::checkFailed);
        QCOMPARE(checker.check(feed, "1.0.0.0"), started);
        if (started) {
            // The request ends at the proxy and yields no feed, so the check has to finish with
            // checkFailed.
            QVERIFY(failed.wait(10000));
            QCOMPARE(proxy.requestLines(), QStringList{request});
        } else {
            // A refused feed is reported; an empty one is no check at all.
            QCOMPARE(failed.size(), feed.trimmed().isEmpty() ? 0 : 1);
            // Leaves time for a connection opened late before concluding that there was none.
            QTest::qWait(200);
            QCOMPARE(proxy.connectionCount(), 0);
        }
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestUpdateChecker)
#include "tst_UpdateChecker.moc"
