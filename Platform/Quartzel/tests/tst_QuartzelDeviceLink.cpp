// Device links built by the engine between two printer profiles, judged by
// LittleCMS's own two-profile transform, and read back through the engine.

#include "PrinterTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace EngineTest;
using namespace PrinterTest;

namespace {

struct LinkParamsReleaser {
    void operator()(_QuvProfileParams* params) const noexcept { QuvLinkProfileParamsRelease(params); }
};
using LinkParams = std::unique_ptr<_QuvProfileParams, LinkParamsReleaser>;

struct MapReleaser {
    void operator()(_QuvNameValueMap* map) const noexcept { QuvNameValueMapRelease(map); }
};
using Map = std::unique_ptr<_QuvNameValueMap, MapReleaser>;

struct ProgressReleaser {
    void operator()(_QuvProgressControl* progress) const noexcept { QuvProgressControlObjectRelease(progress); }
};
using Progress = std::unique_ptr<_QuvProgressControl, ProgressReleaser>;

struct LinkCloser {
    void operator()(_QuvLink* link) const noexcept { QuvLinkClose(link, nullptr); }
};
using OpenLink = std::unique_ptr<_QuvLink, LinkCloser>;

const int Grid = 17;

LinkParams cmykParams(int gamutMapping)
{
    LinkParams params(QuvLinkProfileParamsCreate(kQuvColorSpace_CMYK, kQuvColorSpace_CMYK, nullptr));
    QuvLinkProfileParamsSetGamutMapping(params.get(), gamutMapping, nullptr);
    QuvLinkProfileParamsSetTableDimensions(params.get(), Grid, nullptr);
    return params;
}

Map linkNames(const QString& source, const QString& destination)
{
    Map map(QuvNameValueMapCreate(nullptr));
    QuvNameValueMapAddValue(map.get(), text("DeviceLinkSourceProfileName").get(), text(source).get(), nullptr);
    QuvNameValueMapAddValue(map.get(), text("DeviceLinkDestinationProfileName").get(), text(destination).get(),
                            nullptr);
    return map;
}

KZRStatus build(QuvLinkProfileParamsRef params, const QString& path, QuvNameValueMapRef map,
                QuvProgressControlRef progress = nullptr)
{
    KZRStatus status = -1;
    QuvLinkProfileRef link = QuvLinkProfileCreateAdv(params, text(path).get(), map, progress, &status);
    if ((link != nullptr) != (status == KZR_SUCCESS))
        return -2; // a handle must come with success and only with it
    QuvLinkProfileRelease(link);
    return status;
}

// CMYK values (0-100) spread over the cube, with the paper and solids.
std::vector<std::array<double, 4>> sampleInks()
{
    std::vector<std::array<double, 4>> inks{{0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0},
                                            {0, 0, 0, 100}, {100, 100, 0, 0}, {0, 100, 100, 20}};
    for (double c : {10.0, 45.0, 80.0})
        for (double m : {5.0, 50.0, 90.0})
            for (double y : {15.0, 60.0})
                inks.push_back({c, m, y, c > 40 ? 30.0 : 0.0});
    return inks;
}

class Judge {
public:
    Judge(const QString& source, const QString& destination, const QString& link, int intent, cmsUInt32Number flags)
        : source_(openLcms(source)), destination_(openLcms(destination)), link_(openLcms(link)),
          lab_(cmsCreateLab4Profile(nullptr))
    {
        cmsHPROFILE pair[] = {source_.get(), destination_.get()};
        direct_ = cmsCreateMultiprofileTransform(pair, 2, TYPE_CMYK_DBL, TYPE_CMYK_DBL, cmsUInt32Number(intent),
                                                 flags | cmsFLAGS_NOCACHE);
        if (link_)
            linked_ = cmsCreateTransform(link_.get(), TYPE_CMYK_DBL, nullptr, TYPE_CMYK_DBL, 0, cmsFLAGS_NOCACHE);
        seen_ = cmsCreateTransform(destination_.get(), TYPE_CMYK_DBL, lab_.get(), TYPE_Lab_DBL,
                                   INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    }
    ~Judge()
    {
        for (cmsHTRANSFORM transform : {direct_, linked_, seen_})
            if (transform)
                cmsDeleteTransform(transform);
    }
    bool isValid() const { return direct_ && linked_ && seen_; }
    std::array<double, 4> throughLink(const std::array<double, 4>& ink) const { return apply(linked_, ink); }
    // Colour difference, as printed on the destination, between the link's
    // answer and the two-profile transform's.
    double difference(const std::array<double, 4>& ink) const
    {
        const cmsCIELab expected = printed(apply(direct_, ink));
        const cmsCIELab actual = printed(apply(linked_, ink));
        return cmsDeltaE(&expected, &actual);
    }

private:
    static std::array<double, 4> apply(cmsHTRANSFORM transform, const std::array<double, 4>& ink)
    {
        std::array<double, 4> out{};
        cmsDoTransform(transform, ink.data(), out.data(), 1);
        return out;
    }
    cmsCIELab printed(const std::array<double, 4>& ink) const
    {
        cmsCIELab lab{};
        cmsDoTransform(seen_, ink.data(), &lab, 1);
        return lab;
    }

    LcmsProfile source_;
    LcmsProfile destination_;
    LcmsProfile link_;
    LcmsProfile lab_;
    cmsHTRANSFORM direct_ = nullptr;
    cmsHTRANSFORM linked_ = nullptr;
    cmsHTRANSFORM seen_ = nullptr;
};

QString metaValue(const QString& path, const wchar_t* key)
{
    LcmsProfile profile = openLcms(path);
    auto* meta = profile ? static_cast<cmsHANDLE>(cmsReadTag(profile.get(), cmsSigMetaTag)) : nullptr;
    for (const cmsDICTentry* e = meta ? cmsDictGetEntryList(meta) : nullptr; e; e = cmsDictNextEntry(e))
        if (std::wcscmp(e->Name, key) == 0)
            return QString::fromWCharArray(e->Value);
    return QStringLiteral("<none>");
}

}

class tst_QuartzelDeviceLink : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    const QString source_ = builtinProfile("CMYK-Profile.icc");
    // A press profile of other origin (libgs-common), whose intents differ.
    const QString destination_ = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        QVERIFY2(QFile::exists(source_) && QFile::exists(destination_), "CMYK profiles missing");
    }

    void linkRendersLikeTheTwoProfiles_data()
    {
        QTest::addColumn<int>("gamutMapping");
        QTest::addColumn<int>("intent");
        QTest::addColumn<uint>("flags");
        QTest::newRow("absolute") << 0 << int(INTENT_ABSOLUTE_COLORIMETRIC) << 0u;
        QTest::newRow("relative") << 1 << int(INTENT_RELATIVE_COLORIMETRIC) << 0u;
        QTest::newRow("relative, black point") << 2 << int(INTENT_RELATIVE_COLORIMETRIC)
                                               << uint(cmsFLAGS_BLACKPOINTCOMPENSATION);
        QTest::newRow("perceptual") << 3 << int(INTENT_PERCEPTUAL) << 0u;
    }
    void linkRendersLikeTheTwoProfiles()
    {
        QFETCH(int, gamutMapping);
        QFETCH(int, intent);
        QFETCH(uint, flags);
        const QString path = folder_.filePath(QString("link%1.icc").arg(gamutMapping));
        const LinkParams params = cmykParams(gamutMapping);
        const Map names = linkNames(source_, destination_);
        QCOMPARE(build(params.get(), path, names.get()), KZR_SUCCESS);

        const Judge judge(source_, destination_, path, intent, flags);
        QVERIFY(judge.isValid());
        double worst = 0;
        for (const auto& ink : sampleInks())
            worst = std::max(worst, judge.difference(ink));
        QVERIFY2(worst < 2.0, qPrintable(QString("largest difference %1").arg(worst)));
        QCOMPARE(metaValue(path, L"DeviceLinkSourceProfileName"), source_);
        QCOMPARE(metaValue(path, L"DeviceLinkDestinationProfileName"), destination_);
    }

    void engineReadsTheLinkBack()
    {
        const QString path = folder_.filePath("read.icc");
        const LinkParams params = cmykParams(1);
        QCOMPARE(build(params.get(), path, linkNames(source_, destination_).get()), KZR_SUCCESS);
        KZRStatus status = -1;
        OpenLink link(QuvLinkOpen(text(path).get(), &status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvGetLinkInputColorSpace(link.get(), &status), kQuvColorSpace_CMYK);
        QCOMPARE(QuvGetLinkOutputColorSpace(link.get(), &status), kQuvColorSpace_CMYK);

        const double* curves = nullptr;
        int curveCount = 0;
        QVERIFY(QuvGetLinkInputCurve(link.get(), &curves, &curveCount, &status));
        QVERIFY(curveCount > 0 && curveCount % 4 == 0);
        QCOMPARE(curves[0], 0.0);
        QCOMPARE(curves[curveCount - 1], 1.0);

        const double* table = nullptr;
        int count = 0;
        int grid = 0;
        QVERIFY(QuvGetLinkRenderedData(link.get(), &table, &count, &grid, &status));
        QCOMPARE(count, grid * grid * grid * grid * 4);
        // The last node is full ink on every channel; compare it with the link.
        const Judge judge(source_, destination_, path, INTENT_RELATIVE_COLORIMETRIC, 0);
        const std::array<double, 4> full = judge.throughLink({100, 100, 100, 100});
        for (int c = 0; c < 4; ++c)
            QVERIFY(std::abs(table[count - 4 + c] * 100 - full[size_t(c)]) < 0.5);
        // The paper maps to (nearly) no ink.
        for (int c = 0; c < 4; ++c)
            QVERIFY(table[c] < 0.02);
    }

    void inkLimitHoldsOnEveryNode()
    {
        const QString path = folder_.filePath("limited.icc");
        const LinkParams params = cmykParams(1);
        QuvLinkProfileParamsSetInkLimit(params.get(), 240, nullptr);
        QCOMPARE(build(params.get(), path, linkNames(source_, destination_).get()), KZR_SUCCESS);
        KZRStatus status = -1;
        OpenLink link(QuvLinkOpen(text(path).get(), &status));
        const double* table = nullptr;
        int count = 0;
        int grid = 0;
        QVERIFY(QuvGetLinkRenderedData(link.get(), &table, &count, &grid, &status));
        double most = 0;
        for (int node = 0; node < count; node += 4)
            most = std::max(most, (table[node] + table[node + 1] + table[node + 2] + table[node + 3]) * 100);
        QVERIFY2(most <= 240.5, qPrintable(QString("total ink %1").arg(most)));
        QVERIFY(most > 200); // the limit lowers, it does not empty
    }

    void preservedBlackStaysPure()
    {
        const QString path = folder_.filePath("black.icc");
        const LinkParams params = cmykParams(1);
        QuvLinkProfileParamsSetLinkType(params.get(), kQuvLinkType_PreserveBlackChannel, nullptr);
        QCOMPARE(build(params.get(), path, linkNames(source_, destination_).get()), KZR_SUCCESS);
        const Judge judge(source_, destination_, path, INTENT_RELATIVE_COLORIMETRIC, 0);
        const std::array<double, 4> out = judge.throughLink({0, 0, 0, 50});
        QVERIFY2(out[0] < 1 && out[1] < 1 && out[2] < 1, "black-only input gained colour ink");
        QVERIFY(out[3] > 20);
    }

    void stoppedBuildWritesNothing()
    {
        const QString path = folder_.filePath("stopped.icc");
        const LinkParams params = cmykParams(1);
        Progress progress(QuvProgressControlObjectCreate(100, nullptr));
        QuvProgressControlStopProcess(progress.get(), nullptr);
        QCOMPARE(build(params.get(), path, linkNames(source_, destination_).get(), progress.get()),
                 KZR_STATUS_CANCELLED);
        QVERIFY(!QFile::exists(path));
    }

    void failuresLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("withNames");
        QTest::addColumn<int>("sourceSpace");
        QTest::addColumn<int>("expected");
        const QString cmyk = builtinProfile("CMYK-Profile.icc");
        QTest::newRow("no profile names") << cmyk << false << int(kQuvColorSpace_CMYK) << int(KZR_NOT_PRESENT);
        QTest::newRow("parameters for RGB") << cmyk << true << int(kQuvColorSpace_RGB) << int(KZR_COLORSPACE_MISMATCH);
        QTest::newRow("missing source") << QString("/nonexistent/a.icc") << true << int(kQuvColorSpace_CMYK)
                                        << int(KZR_FILE_OPEN_ERROR);
        QTest::newRow("Lab source") << builtinProfile("Lab-Profile.icm") << true << int(kQuvColorSpace_CMYK)
                                    << int(KZR_COLORSPACE_MISMATCH);
    }
    void failuresLeaveTheOldFile()
    {
        QFETCH(QString, source);
        QFETCH(bool, withNames);
        QFETCH(int, sourceSpace);
        QFETCH(int, expected);
        const QString path = folder_.filePath("kept.icc");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier");
        old.close();
        LinkParams params(
            QuvLinkProfileParamsCreate(kQuvColorSpace_CMYK, QuvColorSpace(sourceSpace), nullptr));
        const Map names = withNames ? linkNames(source, destination_) : Map(QuvNameValueMapCreate(nullptr));
        QCOMPARE(build(params.get(), path, names.get()), expected);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier"));
    }

    void openRefusesWhatIsNoLink()
    {
        KZRStatus status = -1;
        OpenLink link(QuvLinkOpen(text(source_).get(), &status));
        QVERIFY(!link);
        QCOMPARE(status, KZR_NOT_VALID_ICC);
        const double* values = nullptr;
        int count = 0;
        QVERIFY(!QuvGetLinkInputCurve(nullptr, &values, &count, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_QuartzelDeviceLink)
#include "tst_QuartzelDeviceLink.moc"
