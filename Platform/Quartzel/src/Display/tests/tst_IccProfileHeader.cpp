/*
 * Checks how a profile's header is judged and how its identity is formed. Small profiles from the
 * makeProfile() fixture are altered at fixed header offsets, where numbers are stored high byte
 * first. Being well formed and being a display profile are separate answers, and the second also
 * depends on the class and colour space. The identity is compared between altered copies and, if
 * available, with the ID stored in an installed profile.
 */
#include "DisplayFixtures.h"
#include "IccProfileHeader.h"
#include "TestEnvironment.h"

#include <QFile>

using namespace QuartzelDisplay;

class TestIccProfileHeader : public QObject
{
    Q_OBJECT
private slots:
    void tellsDisplayProfiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<bool>("display");
        const QByteArray rgb = DisplayFixtures::makeProfile("mntr", "RGB ");
        QByteArray oversized = rgb;
        // The low byte of the size field: the profile now claims 200 bytes but has 132.
        oversized[3] = char(200); // declares more bytes than there are
        QByteArray tagTableOutside = rgb;
        // The low byte of the tag count at offset 128. Five entries of 12 bytes would end at 132 +
        // 60 = 192, past the end of the data.
        tagTableOutside[131] = 5; // five tags in a 132-byte profile
        QTest::newRow("RGB display") << rgb << true << true;
        QTest::newRow("grey display") << DisplayFixtures::makeProfile("mntr", "GRAY") << true << true;
        // The structure is sound and the class is right; the colour space is what rules it out.
        QTest::newRow("CMYK display class") << DisplayFixtures::makeProfile("mntr", "CMYK") << true << false;
        QTest::newRow("printer") << DisplayFixtures::makeProfile("prtr", "RGB ") << true << false;
        QTest::newRow("declared size too large") << oversized << false << false;
        QTest::newRow("tag table outside") << tagTableOutside << false << false;
        // The fixed header alone takes 128 bytes, so 100 cannot hold it.
        QTest::newRow("truncated header") << rgb.left(100) << false << false;
        QTest::newRow("not a profile") << QByteArray(512, 'x') << false << false;
        QTest::newRow("empty") << QByteArray() << false << false;
    }
    void tellsDisplayProfiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, wellFormed);
        QFETCH(bool, display);
        const IccProfileHeader header = IccProfileHeader::read(bytes);
        QCOMPARE(header.isWellFormed(), wellFormed);
        QCOMPARE(header.isDisplayProfile(), display);
    }

    void identityFollowsTheBytes()
    {
        const QByteArray a = DisplayFixtures::makeProfile("mntr", "RGB ", 1);
        const QByteArray b = DisplayFixtures::makeProfile("mntr", "RGB ", 2);
        QCOMPARE(IccProfileHeader::read(a).identity().size(), 16);
        QCOMPARE(IccProfileHeader::read(a).identity(), IccProfileHeader::read(QByteArray(a)).identity());
        QVERIFY(IccProfileHeader::read(a).identity() != IccProfileHeader::read(b).identity());
        // Flags and rendering intent are outside the ID.
        QByteArray intent = a;
        // The low byte of the rendering intent, which occupies bytes 64 to 67.
        intent[67] = 1;
        QCOMPARE(IccProfileHeader::read(intent).identity(), IccProfileHeader::read(a).identity());
        // Bytes after the declared size are not part of the profile.
        QCOMPARE(IccProfileHeader::read(a + "trailing").identity(), IccProfileHeader::read(a).identity());
    }

    void computedIdMatchesAStoredOne()
    {
        // A profile made by other software checks the computation against an independent result.
        QFile file(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"));
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("colord-data's sRGB profile is not installed");
        const QByteArray stored = file.readAll();
        // An all-zero field means that no ID was stored, and the comparisons below would then have
        // nothing to compare with.
        QVERIFY(stored.mid(84, 16) != QByteArray(16, '\0'));
        QByteArray withoutId = stored;
        // Blanking bytes 84 to 99 forces the identity to be computed. It can still match because
        // the ID is defined over the profile with this field zeroed.
        withoutId.replace(84, 16, QByteArray(16, '\0'));
        QCOMPARE(IccProfileHeader::read(stored).identity(), stored.mid(84, 16));
        QCOMPARE(IccProfileHeader::read(withoutId).identity(), stored.mid(84, 16));
        QVERIFY(IccProfileHeader::read(stored).isDisplayProfile());
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestIccProfileHeader)
#include "tst_IccProfileHeader.moc"
