#include "DisplayFixtures.h"
#include "DisplayProfileRecords.h"
#include "DisplayServices.h"
#include "FakeColord.h"
#include "TestEnvironment.h"
#include "UserIccFolder.h"
#include "VideoLut.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

using namespace QuartzelDisplay;

namespace {

// The test's own view of the X server, to check what the services did.
class XServer
{
public:
    XServer() : m_display(XOpenDisplay(nullptr)) {}
    ~XServer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ::Display* display() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }

    RROutput firstActiveOutput(RRCrtc* crtc = nullptr) const
    {
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(m_display, root());
        RROutput found = None;
        for (int i = 0; resources && i < resources->noutput && found == None; ++i) {
            XRROutputInfo* info = XRRGetOutputInfo(m_display, resources, resources->outputs[i]);
            if (info->connection == RR_Connected && info->crtc != None) {
                found = resources->outputs[i];
                if (crtc)
                    *crtc = info->crtc;
            }
            XRRFreeOutputInfo(info);
        }
        if (resources)
            XRRFreeScreenResources(resources);
        return found;
    }

    void setEdid(const QByteArray& edid) const
    {
        const Atom atom = XInternAtom(m_display, RR_PROPERTY_RANDR_EDID, False);
        if (edid.isEmpty())
            XRRDeleteOutputProperty(m_display, firstActiveOutput(), atom);
        else
            XRRChangeOutputProperty(m_display, firstActiveOutput(), atom, XA_INTEGER, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(edid.constData()), edid.size());
        XSync(m_display, False);
    }

    QByteArray rootProperty(const char* name, Atom* type = nullptr) const
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const Atom atom = XInternAtom(m_display, name, False);
        XGetWindowProperty(m_display, root(), atom, 0, 1 << 20, False, AnyPropertyType, &actualType, &format, &count,
                           &remaining, &data);
        const QByteArray bytes = data && format == 8 ? QByteArray(reinterpret_cast<char*>(data), int(count)) : QByteArray();
        if (data)
            XFree(data);
        if (type)
            *type = actualType;
        return bytes;
    }

    void setRootProperty(const char* name, const QByteArray& bytes) const
    {
        const Atom atom = XInternAtom(m_display, name, False);
        if (bytes.isEmpty())
            XDeleteProperty(m_display, root(), atom);
        else
            XChangeProperty(m_display, root(), atom, XA_CARDINAL, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
        XSync(m_display, False);
    }

    QVector<quint16> crtcRed() const
    {
        RRCrtc crtc = None;
        firstActiveOutput(&crtc);
        XRRCrtcGamma* gamma = XRRGetCrtcGamma(m_display, crtc);
        QVector<quint16> red(gamma->red, gamma->red + gamma->size);
        XRRFreeGamma(gamma);
        return red;
    }

private:
    ::Display* m_display;
};

QVector<quint16> distinctiveLut()
{
    QVector<quint16> lut(VideoLut::EntryCount);
    for (int i = 0; i < 256; ++i) {
        lut[i] = quint16(i * 200);
        lut[256 + i] = quint16(65535 - i * 100);
        lut[512 + i] = quint16(30000 + i * 7);
    }
    return lut;
}

}

class TestDisplayServicesX11 : public QObject
{
    Q_OBJECT
private:
    XServer* m_x = nullptr;
    PrivateBus* m_bus = nullptr;
    QByteArray m_originalProfile;
    QTemporaryDir m_sources;

    QString sourceProfile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_sources.filePath(name);
        return DisplayFixtures::writeFile(path, bytes) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        m_x = new XServer;
        QVERIFY(m_x->display());
        if (m_x->firstActiveOutput() == None)
            QSKIP("the X server has no active RandR output");
        m_originalProfile = m_x->rootProperty("_ICC_PROFILE");
        // colord is looked for on the "system" bus: a private one here.
        m_bus = new PrivateBus;
        const QByteArray address = m_bus->address().isEmpty() ? "unix:path=/nonexistent" : m_bus->address().toLatin1();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    }

    void cleanupTestCase()
    {
        if (m_x && m_x->display()) {
            m_x->setEdid(QByteArray());
            m_x->setRootProperty("_ICC_PROFILE", m_originalProfile);
        }
        delete m_x;
        delete m_bus;
    }

    void init() { QFile::remove(DisplayProfileRecords::filePath()); }

    void listsTheApplicationScreens()
    {
        const DisplayListing listing = DisplayServices::listDisplays();
        QCOMPARE(listing.status, DisplayStatus::Ok);
        QVERIFY(!listing.displays.isEmpty());
        const QList<QScreen*> screens = QGuiApplication::screens();
        QVERIFY(listing.displays.size() <= screens.size());
        for (const DisplayDescription& d : listing.displays) {
            QVERIFY(d.index >= 0 && d.index < screens.size());
            QCOMPARE(d.deviceName, screens[d.index]->name());
            QCOMPARE(d.refreshRate, unsigned(qRound(screens[d.index]->refreshRate())));
            QVERIFY(!d.isBuiltInPanelWithBacklight);
        }
        QCOMPARE(listing.displays.first().index, 0);
    }

    void monitorIdentityComesFromTheEdid()
    {
        DisplayFixtures::EdidFields fields;
        fields.monitorName = QStringLiteral("Marendo CX27");
        fields.serialText = QStringLiteral("KQ-0042");
        fields.serialNumber = 42;
        fields.week = 7;
        fields.year = 2022;
        m_x->setEdid(DisplayFixtures::makeEdid(fields));

        const DisplayDescription d = DisplayServices::listDisplays().displays.first();
        QCOMPARE(d.name, QStringLiteral("Marendo CX27"));
        QCOMPARE(d.manufacturerId, QStringLiteral("KQT"));
        QCOMPARE(d.serialNumber, QStringLiteral("KQ-0042"));
        QCOMPARE(d.hardwareId, QStringLiteral("KQT0A31"));

        MakeAndModel mmod;
        QCOMPARE(DisplayServices::makeAndModel(0, mmod), DisplayStatus::Ok);
        QCOMPARE(mmod.manufacturer, quint32((11 << 10) | (17 << 5) | 20));
        QCOMPARE(mmod.model, quint32(0x0A31));
        QCOMPARE(mmod.serialNumber, quint32(42));
        QCOMPARE(mmod.manufactureDate, quint32(2022 << 8 | 7));

        m_x->setEdid(QByteArray());
        QCOMPARE(DisplayServices::listDisplays().displays.first().name, QString());
        QCOMPARE(DisplayServices::makeAndModel(0, mmod), DisplayStatus::Ok);
        QCOMPARE(mmod.model, quint32(0));
    }

    void videoLutRoundTrip()
    {
        QVector<quint16> original;
        QCOMPARE(DisplayServices::readVideoLut(0, original), DisplayStatus::Ok);
        QCOMPARE(original.size(), 768);

        const QVector<quint16> lut = distinctiveLut();
        QCOMPARE(DisplayServices::setVideoLut(0, lut), DisplayStatus::Ok);
        QVector<quint16> readBack;
        QCOMPARE(DisplayServices::readVideoLut(0, readBack), DisplayStatus::Ok);
        QCOMPARE(readBack, lut);
        // The red channel is the first third, as the CRTC holds it.
        const QVector<quint16> red = m_x->crtcRed();
        QCOMPARE(red.size(), 256);
        QCOMPARE(red, lut.mid(0, 256));

        QCOMPARE(DisplayServices::setVideoLut(0, original), DisplayStatus::Ok);
        QCOMPARE(DisplayServices::readVideoLut(0, readBack), DisplayStatus::Ok);
        QCOMPARE(readBack, original);
    }

    void videoLutRefusals()
    {
        QVector<quint16> lut;
        QCOMPARE(DisplayServices::setVideoLut(0, VideoLut::linear().mid(0, 767)), DisplayStatus::LutTooShort);
        QCOMPARE(DisplayServices::setVideoLut(7, VideoLut::linear()), DisplayStatus::NoSuchDisplay);
        QCOMPARE(DisplayServices::setVideoLut(-1, VideoLut::linear()), DisplayStatus::NoSuchDisplay);
        QCOMPARE(DisplayServices::readVideoLut(7, lut), DisplayStatus::NoSuchDisplay);
        QVERIFY(lut.isEmpty());
    }

    void installSetsTheRootPropertyAndRecordsThePath()
    {
        const QByteArray profile = DisplayFixtures::makeProfile("mntr", "RGB ", 1);
        QString installed;
        QCOMPARE(DisplayServices::installProfile(0, sourceProfile("Studio.icc", profile), &installed), DisplayStatus::Ok);
        QCOMPARE(installed, UserIccFolder::path() + "/Studio.icc");

        Atom type = None;
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE", &type), profile);
        QCOMPARE(type, Atom(XA_CARDINAL));
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE_IN_X_VERSION", &type), QByteArray("0.4"));
        QCOMPARE(type, Atom(XA_STRING));

        QString current;
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::Ok);
        QCOMPARE(current, installed);
    }

    void currentProfileFollowsTheServer()
    {
        QString installed;
        const QByteArray ours = DisplayFixtures::makeProfile("mntr", "RGB ", 2);
        QCOMPARE(DisplayServices::installProfile(0, sourceProfile("Ours.icc", ours), &installed), DisplayStatus::Ok);

        // Another program puts its own profile on the display.
        const QByteArray theirs = DisplayFixtures::makeProfile("mntr", "RGB ", 3);
        m_x->setRootProperty("_ICC_PROFILE", theirs);
        QString current;
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::NoProfile);

        const QString theirFile = UserIccFolder::path() + "/other-tool/theirs.icc";
        QVERIFY(DisplayFixtures::writeFile(theirFile, theirs));
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::ProfileFoundByContent);
        QCOMPARE(current, theirFile);
    }

    void installRefusesWhatItCannotInstall()
    {
        const QByteArray before = m_x->rootProperty("_ICC_PROFILE");
        const QString printer = sourceProfile("Printer.icc", DisplayFixtures::makeProfile("prtr", "CMYK"));
        const QString display = sourceProfile("Other.icc", DisplayFixtures::makeProfile("mntr", "RGB ", 9));
        QCOMPARE(DisplayServices::installProfile(0, printer), DisplayStatus::NotADisplayProfile);
        QCOMPARE(DisplayServices::installProfile(0, m_sources.filePath("missing.icc")), DisplayStatus::FileUnreadable);
        QCOMPARE(DisplayServices::installProfile(4, display), DisplayStatus::NoSuchDisplay);
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE"), before);
        QVERIFY(!QFile::exists(UserIccFolder::path() + "/Printer.icc"));
        QVERIFY(!QFile::exists(UserIccFolder::path() + "/Other.icc"));
    }

    void installTellsColord()
    {
        if (m_bus->address().isEmpty())
            QSKIP("dbus-daemon could not start a private bus");
        FakeColord colord;
        QVERIFY(colord.start(m_bus->address()));
        const QString outputName = DisplayServices::listDisplays().displays.first().deviceName;
        colord.addDevice(outputName);

        QString installed;
        const QByteArray profile = DisplayFixtures::makeProfile("mntr", "RGB ", 4);
        QCOMPARE(DisplayServices::installProfile(0, sourceProfile("ViaColord.icc", profile), &installed), DisplayStatus::Ok);
        QCOMPARE(colord.defaultProfileOf(outputName), installed);
        QCOMPARE(m_x->rootProperty("_ICC_PROFILE"), profile);

        // Without our record, colord names the display's profile.
        QFile::remove(DisplayProfileRecords::filePath());
        colord.addProfileToDevice(outputName, m_sources.filePath("Other.icc"));
        DisplayFixtures::writeFile(m_sources.filePath("Other.icc"), profile);
        QString current;
        QCOMPARE(DisplayServices::currentProfilePath(0, current), DisplayStatus::Ok);
        QCOMPARE(current, m_sources.filePath("Other.icc"));
    }
};

PALIMOR_TEST_MAIN(TestDisplayServicesX11)
#include "tst_DisplayServicesX11.moc"
