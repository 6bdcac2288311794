// Device links built by the engine between two printers, judged by the
// simulated presses' own colours and by LittleCMS, and read back through the
// engine.

#include "LinkTestSupport.h"
#include "PrinterTestSupport.h"

#include <lcms2_plugin.h>

#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

using namespace EngineTest;
using namespace PrinterTest;
using namespace LinkTest;

namespace {

struct ProgressReleaser {
    void operator()(_QuvProgressControl* progress) const noexcept { QuvProgressControlObjectRelease(progress); }
};
using Progress = std::unique_ptr<_QuvProgressControl, ProgressReleaser>;

struct LinkCloser {
    void operator()(_QuvLink* link) const noexcept { QuvLinkClose(link, nullptr); }
};
using OpenLink = std::unique_ptr<_QuvLink, LinkCloser>;

const int Grid = 9;

// A CMYK printer profile whose L*a*b*-to-CMYK table holds at most `limit`
// percent at its 3 x 3 x 3 nodes, its output curves bent (square root) after
// the grid: between the dark nodes, which trade yellow for black, the
// interpolated inks add up to more than the limit.
bool writeBentTableProfile(const QString& path, double limit)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* table = cmsPipelineAlloc(nullptr, 3, 4);
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 3, 3, 4, nullptr);
    const auto nodes = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
        const double share = *static_cast<double*>(cargo) / 300.0;
        const int lightness = in[0] * 2 / 65535;
        const bool black = (in[1] * 2 / 65535 + in[2] * 2 / 65535) % 2 == 1;
        const double ink[4] = {1, 1, black ? 0.0 : 1.0, black ? 1.0 : 0.0};
        for (int c = 0; c < 4; ++c) {
            const double amount = ink[c] * share * (2 - lightness) / 2; // stored as the square of the ink
            out[c] = cmsUInt16Number(std::lround(amount * amount * 65535));
        }
        return TRUE;
    };
    double share = limit;
    cmsToneCurve* flat = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* root = cmsBuildGamma(nullptr, 0.5);
    cmsToneCurve* flats[3] = {flat, flat, flat};
    cmsToneCurve* roots[4] = {root, root, root, root};
    const bool written = table && grid && cmsStageSampleCLut16bit(grid, nodes, &share, 0)
        && cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, flats))
        && cmsPipelineInsertStage(table, cmsAT_END, grid)
        && cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, roots))
        && cmsWriteTag(profile, cmsSigBToA0Tag, table)
        && cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
    cmsFreeToneCurve(flat);
    cmsFreeToneCurve(root);
    cmsPipelineFree(table);
    cmsCloseProfile(profile);
    return written;
}


LinkParams cmykParams(int gamutMapping)
{
    LinkParams params(QuvLinkProfileParamsCreate(kQuvColorSpace_CMYK, kQuvColorSpace_CMYK, nullptr));
    QuvLinkProfileParamsSetGamutMapping(params.get(), gamutMapping, nullptr);
    QuvLinkProfileParamsSetTableDimensions(params.get(), Grid, nullptr);
    return params;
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

QString metaValue(const QString& path, const wchar_t* key)
{
    LcmsProfile profile = openLcms(path);
    auto* meta = profile ? static_cast<cmsHANDLE>(cmsReadTag(profile.get(), cmsSigMetaTag)) : nullptr;
    for (const cmsDICTentry* e = meta ? cmsDictGetEntryList(meta) : nullptr; e; e = cmsDictNextEntry(e))
        if (std::wcscmp(e->Name, key) == 0)
            return QString::fromWCharArray(e->Value);
    return QStringLiteral("<none>");
}

// A link evaluated by LittleCMS, device values 0-100 (RGB 0-255 in).
class LinkEval {
public:
    explicit LinkEval(const QString& path, cmsUInt32Number inputFormat = TYPE_CMYK_DBL,
                      cmsUInt32Number outputFormat = TYPE_CMYK_DBL)
        : link_(openLcms(path)), outputs_(int(T_CHANNELS(outputFormat)))
    {
        if (link_)
            transform_ = cmsCreateTransform(link_.get(), inputFormat, nullptr, outputFormat, 0, cmsFLAGS_NOCACHE);
    }
    ~LinkEval()
    {
        if (transform_)
            cmsDeleteTransform(transform_);
    }
    bool isValid() const { return transform_ != nullptr; }
    Ink operator()(const double* input) const
    {
        Ink out{};
        cmsDoTransform(transform_, input, out.data(), 1);
        return out;
    }
    // Any number of outputs.
    std::vector<double> values(const double* input) const
    {
        std::vector<double> out(size_t(outputs_), 0.0);
        cmsDoTransform(transform_, input, out.data(), 1);
        return out;
    }

private:
    LcmsProfile link_;
    int outputs_ = 4;
    cmsHTRANSFORM transform_ = nullptr;
};

double total(const Ink& ink)
{
    return ink[0] + ink[1] + ink[2] + ink[3];
}

double meanOf(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 1e9 : sum / double(values.size());
}

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 1e9;
    std::sort(values.begin(), values.end());
    return values[size_t(0.95 * double(values.size() - 1))];
}

double de00(const cmsCIELab& a, const cmsCIELab& b)
{
    return cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
}

std::vector<Ink> randomInks(int count, unsigned seed, double totalLimit = 300)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> percent(0, 100);
    std::vector<Ink> inks;
    while (int(inks.size()) < count) {
        const Ink ink{percent(random), percent(random), percent(random), percent(random) * 0.6};
        if (total(ink) <= totalLimit)
            inks.push_back(ink);
    }
    return inks;
}

// Whether a colour lies at least `margin` units inside a profile's gamut: it
// and its neighbours that far lighter, darker and more chromatic all come
// back through the profile's colorimetric tables.
bool wellInside(const LcmsLab& profile, const cmsCIELab& lab, double margin = 1.0)
{
    const double c = std::hypot(lab.a, lab.b);
    const double scale = c > 0 ? (c + margin) / c : 1;
    for (const cmsCIELab& probe : {lab, cmsCIELab{lab.L + margin, lab.a, lab.b}, cmsCIELab{lab.L - margin, lab.a, lab.b},
                                   cmsCIELab{lab.L, lab.a * scale, lab.b * scale}}) {
        double device[4];
        profile.device(probe, device);
        if (deltaE(profile.lab(device), probe) > 1.0)
            return false;
    }
    return true;
}

// A profile's chart as the program reads it from a profile made elsewhere:
// the colours of its A2B table.
Chart tableChart(const QString& profile)
{
    QuvColorRef* targets = nullptr;
    QuvColorRef* measured = nullptr;
    int count = 0;
    QuvProfileGetColorDataFromAtoB(text(profile).get(), &targets, &measured, &count, nullptr);
    Chart chart;
    for (int i = 0; i < count; ++i)
        chart.add(color(coordinates(targets[i]), kQuvColorSpace_CMYK), color(coordinates(measured[i]), kQuvColorSpace_Lab));
    QuvReleaseChart(targets, count);
    QuvReleaseChart(measured, count);
    return chart;
}

// Sum of squared second differences of the table along every axis.
double roughness(const double* table, int grid, int channels)
{
    double sum = 0;
    const int stride[4] = {grid * grid * grid, grid * grid, grid, 1};
    const int nodes = grid * grid * grid * grid;
    for (int node = 0; node < nodes; ++node)
        for (int axis = 0; axis < 4; ++axis) {
            const int position = (node / stride[axis]) % grid;
            if (position == 0 || position == grid - 1)
                continue;
            for (int c = 0; c < channels; ++c) {
                const double d = table[(node - stride[axis]) * channels + c] - 2 * table[node * channels + c]
                                 + table[(node + stride[axis]) * channels + c];
                sum += d * d;
            }
        }
    return sum;
}


// Floating-point LittleCMS format of an ink device (0-100 per ink).
cmsUInt32Number inkFormat(int channels)
{
    if (channels == 4)
        return TYPE_CMYK_DBL;
    return COLORSPACE_SH(cmsUInt32Number(PT_MCH5 + channels - 5)) | CHANNELS_SH(cmsUInt32Number(channels))
           | BYTES_SH(0) | FLOAT_SH(1);
}

// One side of a link as the preserved-colour cases see it, with colours
// given as colourant amounts 0-1 (cyan, magenta, yellow, black, extra inks;
// on an RGB side the complements of red, green and blue).
struct LinkEnd {
    const Chart* chart = nullptr; // null: the engine models the side from its profile
    QString profile;
    QuvColorSpace space = kQuvColorSpace_CMYK;
    int channels = 4;

    bool rgb() const { return space == kQuvColorSpace_RGB; }
    cmsUInt32Number format() const { return rgb() ? cmsUInt32Number(TYPE_RGB_DBL) : inkFormat(channels); }
    std::vector<double> device(const QVector<double>& amounts) const
    {
        std::vector<double> values(size_t(channels), rgb() ? 1.0 : 0.0);
        for (int c = 0; c < channels && c < amounts.size(); ++c)
            values[size_t(c)] = rgb() ? 1 - amounts[c] : 100 * amounts[c];
        return values;
    }
    std::vector<double> amounts(std::vector<double> values) const
    {
        for (double& v : values)
            v = rgb() ? 1 - v : v / 100;
        return values;
    }
    // The channels a component prints with on this side.
    QVector<int> colourants(int component) const
    {
        switch (component) {
        case 0: return {0};
        case 1: return {2};
        case 2: return {1};
        case 3: return rgb() ? QVector<int>{0, 1, 2} : QVector<int>{3};
        case 4: return {1, 2};
        case 5: return {0, 2};
        default: return {0, 1};
        }
    }
    QVector<double> pure(int component, double amount) const
    {
        QVector<double> amounts(channels, 0.0);
        for (int c : colourants(component))
            amounts[c] = amount;
        return amounts;
    }
};

// What a preserved-colour case expects of the preserving link.
enum Expectation {
    Alone,         // the component's colourants only, balanced as in the input
    AloneMatched,  // the same, and as light as the input
    Solid,         // exactly the component's colourants at full strength
    Nearer,        // fewer other colourants than the colour-managed link
    Managed        // as the colour-managed link
};

}

Q_DECLARE_METATYPE(LinkTest::Ink)

class tst_QuartzelDeviceLink : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    const QString source_ = builtinProfile("CMYK-Profile.icc");
    // A press profile of other origin (libgs-common), whose intents differ.
    const QString destination_ = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");

    // Two presses of the simulator and an RGB printer, their charts and
    // their profiles, made once for every case.
    Colorimeter meter_;
    const Press pressA_{QStringLiteral("A")};
    const Press pressB_{QStringLiteral("B")};
    Chart chartA_;
    Chart chartB_;
    Chart chartRgb_;
    QString profileA_;
    QString profileB_;
    QString profileRgb_;
    // Links several cases judge, built on first use: A on B with the
    // defaults (and the progress seen while it was built), and A on B with
    // cyan forced solid within a colour range of 20, magenta preserved and
    // text black kept.
    QString plainLink_;
    std::vector<int> plainProgress_;
    QString preservingLink_;
    // A CMYK+1 printer known by its profile only, and the links between the
    // spaces, with and without preserved colours, built on first use.
    QString profilePlusOne_;
    QMap<QString, QString> spaceLinks_;
    // Press B as the program profiles it, within 320 % and a maximum black of
    // 90, built on first use.
    QString blackLimitedB_;
    static constexpr double maximumBlackB = 90;
    // A SWOP press profile of other origin, without chart data.
    const QString swop_ = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

    const QString& plainLink()
    {
        if (!plainLink_.isEmpty())
            return plainLink_;
        const QString path = folder_.filePath("plain.icc");
        Progress progress(QuvProgressControlObjectCreate(100, nullptr));
        std::atomic<bool> running{true};
        std::thread watcher([&] {
            while (running) {
                plainProgress_.push_back(QuvProgressControlGetCurrentValue(progress.get(), nullptr));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        const KZRStatus built = makeLink(pressLink(pressA_, pressB_), path, progress.get());
        running = false;
        watcher.join();
        plainProgress_.push_back(QuvProgressControlGetCurrentValue(progress.get(), nullptr));
        if (built == KZR_SUCCESS)
            plainLink_ = path;
        return plainLink_;
    }

    const QString& preservingLink()
    {
        if (!preservingLink_.isEmpty())
            return preservingLink_;
        LinkRequest r = pressLink(pressA_, pressB_);
        r.preserved = {{0, 0, 20, 2}, {2, 0, 0, 1}, {3, 0, 0, 3}};
        const QString path = folder_.filePath("preserving.icc");
        if (makeLink(r, path) == KZR_SUCCESS)
            preservingLink_ = path;
        return preservingLink_;
    }

    LinkEnd end(const QString& id) const
    {
        if (id == "RGB")
            return {&chartRgb_, profileRgb_, kQuvColorSpace_RGB, 3};
        if (id == "CMYK+1")
            return {nullptr, profilePlusOne_, kQuvColorSpace_CMYKPlus1, 5};
        return {id == "A" ? &chartA_ : &chartB_, id == "A" ? profileA_ : profileB_, kQuvColorSpace_CMYK, 4};
    }

    // Cyan forced solid within a colour range of 20, magenta and blue colour
    // managed, red forced solid and, unless both sides are RGB (where the
    // program never offers it), text black kept.
    static std::vector<std::array<double, 4>> spacePreserved(bool bothRgb)
    {
        std::vector<std::array<double, 4>> kept{{0, 0, 20, 2}, {2, 0, 0, 1}, {4, 0, 0, 2}, {6, 0, 0, 1}};
        if (!bothRgb)
            kept.push_back({3, 0, 0, 3});
        return kept;
    }

    QString spaceLink(const QString& from, const QString& to, bool preserving)
    {
        const QString key = QString("%1 %2 %3").arg(from, to).arg(preserving);
        if (spaceLinks_.contains(key))
            return spaceLinks_.value(key);
        const LinkEnd in = end(from);
        const LinkEnd out = end(to);
        LinkRequest r;
        r.input = in.chart;
        r.output = out.chart;
        r.inputProfile = in.profile;
        r.outputProfile = out.profile;
        r.inputSpace = in.space;
        r.outputSpace = out.space;
        r.grid = 9;
        if (preserving)
            r.preserved = spacePreserved(in.rgb() && out.rgb());
        const QString path = folder_.filePath(QString("spaces%1.icc").arg(spaceLinks_.size()));
        const KZRStatus status = makeLink(r, path);
        if (status != KZR_SUCCESS)
            qWarning("link %s: status %d", qPrintable(key), int(status));
        spaceLinks_.insert(key, status == KZR_SUCCESS ? path : QString());
        return spaceLinks_.value(key);
    }

    cmsCIELab truth(const Press& press, const Ink& ink, bool illuminantA = false) const
    {
        return meter_.lab(press.spectrum(ink), illuminantA);
    }

    LinkRequest pressLink(const Press& from, const Press& to) const
    {
        LinkRequest r;
        r.input = from.id == "A" ? &chartA_ : &chartB_;
        r.output = to.id == "A" ? &chartA_ : &chartB_;
        r.inputProfile = from.id == "A" ? profileA_ : profileB_;
        r.outputProfile = to.id == "A" ? profileA_ : profileB_;
        return r;
    }

    KZRStatus makeLink(const LinkRequest& r, const QString& path, QuvProgressControlRef progress = nullptr) const
    {
        const LinkParams params = linkParams(r);
        const Map names = linkNames(r.inputProfile, r.outputProfile);
        QuvNameValueMapAddValue(names.get(), text("CreatorApp").get(), text("Palimor").get(), nullptr);
        return build(params.get(), path, names.get(), progress);
    }

    const QString& blackLimitedB()
    {
        if (blackLimitedB_.isEmpty()) {
            const QString path = folder_.filePath("pressB-320-K90.icc");
            if (buildPrinterProfile(chartB_, kQuvColorSpace_CMYK, 320, path, maximumBlackB) == KZR_SUCCESS)
                blackLimitedB_ = path;
        }
        return blackLimitedB_;
    }

    // A link between two profiles as a new link starts: 17 points,
    // smoothing 100, neutral perceptual settings and the ink limit the
    // destination's tables reach (none when it reaches none).
    static LinkRequest newLink(const QString& source, const QString& destination, int mapping)
    {
        LinkRequest r;
        r.inputProfile = source;
        r.outputProfile = destination;
        r.mapping = mapping;
        r.grid = 17;
        double reach = 0;
        if (QuvProfileGetInkReach(text(destination).get(), &reach, nullptr, nullptr))
            r.inkLimit = std::round(reach);
        r.inputSmoothing = 100;
        r.outputSmoothing = 100;
        r.setNeutralPerceptual = true;
        return r;
    }

    // The nodes of a link as the engine reads them back.
    std::vector<double> readTable(const QString& path, int* grid = nullptr) const
    {
        KZRStatus status = -1;
        OpenLink link(QuvLinkOpen(text(path).get(), &status));
        const double* table = nullptr;
        int count = 0;
        int points = 0;
        if (!link || !QuvGetLinkRenderedData(link.get(), &table, &count, &points, &status))
            return {};
        if (grid)
            *grid = points;
        return std::vector<double>(table, table + count);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        QVERIFY2(QFile::exists(source_) && QFile::exists(destination_), "CMYK profiles missing");
        QElapsedTimer clock;
        clock.start();
        chartA_ = pressChart(pressA_, meter_);
        chartB_ = pressChart(pressB_, meter_);
        chartRgb_ = rgbChart(pressA_);
        profileA_ = folder_.filePath("pressA.icc");
        profileB_ = folder_.filePath("pressB.icc");
        profileRgb_ = folder_.filePath("rgbPrinter.icc");
        QCOMPARE(buildPrinterProfile(chartA_, kQuvColorSpace_CMYK, 320, profileA_), KZR_SUCCESS);
        QCOMPARE(buildPrinterProfile(chartB_, kQuvColorSpace_CMYK, 280, profileB_), KZR_SUCCESS);
        QCOMPARE(buildPrinterProfile(chartRgb_, kQuvColorSpace_RGB, 0, profileRgb_), KZR_SUCCESS);
        // Paper, cyan, magenta, yellow, black and orange.
        const ColorList inks = labColors({{95, 0, 0}, {60, -57, -36}, {53, 72, -52}, {94, 4, 79}, {12, 0, 1},
                                          {68, 43, 68}});
        profilePlusOne_ = folder_.filePath("plusOne.icc");
        KZRStatus plusOne = -1;
        QuvProfileCmykPlusNCreate(inks.handles.data(), int(inks.handles.size()), text(profilePlusOne_).get(), &plusOne);
        QCOMPARE(plusOne, KZR_SUCCESS);
        qInfo("presses and profiles ready in %lld ms", clock.elapsed());
    }

    // The most ink a printer profile's PCS-to-device tables give is its own
    // ink limit (the presses' 320 and 280); a device link has no such tables.
    void inkReachOfAProfile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<double>("total");
        QTest::newRow("press A, 320") << "A" << true << 320.0;
        QTest::newRow("press B, 280") << "B" << true << 280.0;
        QTest::newRow("device link") << "link" << false << 0.0;
        QTest::newRow("table bent after its grid, 300") << "bent" << true << 300.0;
    }

    void inkReachOfAProfile()
    {
        QFETCH(QString, profile);
        QFETCH(bool, reached);
        QFETCH(double, total);
        QString path = profile == "A" ? profileA_ : profileB_;
        if (profile == "link") {
            path = folder_.filePath("inkLimiting.icc");
            cmsHPROFILE link = cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300.0);
            QVERIFY(link && cmsSaveProfileToFile(link, QFile::encodeName(path).constData()));
            cmsCloseProfile(link);
        } else if (profile == "bent") {
            path = folder_.filePath("bent.icc");
            QVERIFY(writeBentTableProfile(path, total));
        }
        double most = -1;
        double black = -1;
        KZRStatus status = -1;
        QCOMPARE(QuvProfileGetInkReach(text(path).get(), &most, &black, &status), reached);
        QCOMPARE(status, KZR_SUCCESS);
        if (!reached)
            return;
        QVERIFY2(std::abs(most - total) <= (profile == "bent" ? 0.01 : 1.0), qPrintable(QString::number(most)));
        QVERIFY2(black > 50 && black <= 100.0 + 1e-6, qPrintable(QString::number(black)));
    }

    // A proof of press A on press B: colours B can print come out as A
    // prints them.
    void proofsOnePressOnAnother()
    {
        LinkRequest r = pressLink(pressA_, pressB_);
        r.mapping = 0;
        r.grid = 11;
        const QString path = folder_.filePath("proof.icc");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        qInfo("link built in %lld ms", clock.elapsed());
        const LinkEval link(path);
        const LcmsLab printerB(profileB_, TYPE_CMYK_DBL);
        QVERIFY(link.isValid() && printerB.isValid());
        std::vector<double> errors;
        for (const Ink& ink : randomInks(300, 11)) {
            const cmsCIELab wanted = truth(pressA_, ink);
            if (!wellInside(printerB, wanted))
                continue;
            errors.push_back(de00(wanted, truth(pressB_, link(ink.data()))));
        }
        QVERIFY2(errors.size() >= 40, qPrintable(QString("only %1 colours inside").arg(errors.size())));
        const QString figures = QString("%1 colours, mean %2, p95 %3").arg(errors.size()).arg(meanOf(errors))
                                    .arg(percentile95(errors));
        qInfo("%s", qPrintable(figures));
        QVERIFY2(meanOf(errors) <= 0.32 && percentile95(errors) <= 0.66, qPrintable(figures));
    }

    // Press A on itself keeping its black: the inks barely move, the colour
    // stays, and black-only inputs stay black only.
    void preservedBlackOnTheSamePress()
    {
        LinkRequest r = pressLink(pressA_, pressA_);
        r.type = kQuvLinkType_PreserveBlackChannel;
        const QString path = folder_.filePath("keepBlack.icc");
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        const LinkEval link(path);
        QVERIFY(link.isValid());
        std::vector<double> changes;
        std::vector<double> errors;
        for (const Ink& ink : randomInks(150, 3, 280)) {
            const Ink out = link(ink.data());
            double change = 0;
            for (int c = 0; c < 4; ++c)
                change = std::max(change, std::abs(out[size_t(c)] - ink[size_t(c)]));
            changes.push_back(change);
            errors.push_back(de00(truth(pressA_, ink), truth(pressA_, out)));
        }
        const QString figures = QString("ink change p95 %1, largest %2; colour mean %3")
                                    .arg(percentile95(changes)).arg(*std::max_element(changes.begin(), changes.end()))
                                    .arg(meanOf(errors));
        qInfo("%s", qPrintable(figures));
        QVERIFY2(percentile95(changes) <= 0.21 && meanOf(errors) <= 0.025, qPrintable(figures));
        for (double k = 5; k <= 100; k += 5) {
            const Ink black{0, 0, 0, k};
            const Ink out = link(black.data());
            QVERIFY2(out[0] <= 1 && out[1] <= 1 && out[2] <= 1,
                     qPrintable(QString("K%1 gave C%2 M%3 Y%4").arg(k).arg(out[0]).arg(out[1]).arg(out[2])));
            QVERIFY(std::abs(out[3] - k) < 5);
        }
    }

    // Preserved cyan: the solid and every pure tint print with cyan alone;
    // within the colour range a nearly pure cyan moves towards pure cyan.
    void preservedCyanPrintsWithCyanAlone()
    {
        const QString path = preservingLink();
        QVERIFY(!path.isEmpty() && !plainLink().isEmpty());
        const LinkEval link(path);
        for (double c = 5; c <= 100; c += 5) {
            const Ink cyan{c, 0, 0, 0};
            const Ink out = link(cyan.data());
            QVERIFY2(out[1] <= 1 && out[2] <= 1 && out[3] <= 1 && out[0] > 0,
                     qPrintable(QString("C%1 gave %2 %3 %4 %5").arg(c).arg(out[0]).arg(out[1]).arg(out[2]).arg(out[3])));
        }
        // C100 M10 lies on a node, halfway into the range of 20.
        const Ink nearlyCyan{100, 10, 0, 0};
        const Ink kept = link(nearlyCyan.data());
        const Ink managed = LinkEval(plainLink())(nearlyCyan.data());
        const double keptOther = kept[1] + kept[2] + kept[3];
        const double managedOther = managed[1] + managed[2] + managed[3];
        QVERIFY2(keptOther < 0.75 * managedOther,
                 qPrintable(QString("other inks %1 within the range, %2 without").arg(keptOther).arg(managedOther)));
        // A colour beyond the range is still colour managed.
        const Ink mixed{60, 40, 0, 0};
        QVERIFY(std::abs(link(mixed.data())[1] - LinkEval(plainLink())(mixed.data())[1]) < 0.5);
    }

    // Preserved colours between every pair of spaces: pure colours of the
    // input print with the component's colourants on the output (primaries,
    // secondaries and, on an RGB side, greys), forced solids exactly, and
    // colours that are not preserved as the colour-managed link has them.
    void preservedColoursOnEverySpacePair_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QVector<double>>("amounts");
        QTest::addColumn<int>("component");
        QTest::addColumn<int>("expectation");
        const QStringList pairs[] = {{"RGB", "B"}, {"A", "RGB"}, {"RGB", "RGB"}, {"RGB", "CMYK+1"}};
        for (const QStringList& pair : pairs) {
            const LinkEnd in = end(pair[0]);
            const QString name = QString("%1 to %2: ").arg(pair[0], pair[1]);
            const auto row = [&](const char* what, const QVector<double>& amounts, int component, int expectation) {
                QTest::newRow(qPrintable(name + what)) << pair[0] << pair[1] << amounts << component << expectation;
            };
            row("cyan tint", in.pure(0, 0.5), 0, AloneMatched);
            row("cyan forced solid", in.pure(0, 1), 0, Solid);
            QVector<double> nearlyCyan = in.pure(0, 1);
            nearlyCyan[1] = 0.125;
            row("nearly pure cyan", nearlyCyan, 0, Nearer);
            row("magenta tint", in.pure(2, 0.25), 2, AloneMatched);
            row("magenta colour-managed solid", in.pure(2, 1), 2, Alone);
            row("red tint", in.pure(4, 0.5), 4, AloneMatched);
            row("red forced solid", in.pure(4, 1), 4, Solid);
            row("blue tint", in.pure(6, 0.5), 6, AloneMatched);
            row("blue colour-managed solid", in.pure(6, 1), 6, Alone);
            if (!(in.rgb() && end(pair[1]).rgb())) {
                row("black tint", in.pure(3, 0.5), 3, AloneMatched);
                row("text black", in.pure(3, 1), 3, Solid);
            }
            row("yellow, not preserved", in.pure(1, 0.5), 1, Managed);
            row("mixed colour", QVector<double>{0.75, 0.5, 0.25, 0}.mid(0, in.channels), 0, Managed);
        }
    }
    void preservedColoursOnEverySpacePair()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QVector<double>, amounts);
        QFETCH(int, component);
        QFETCH(int, expectation);
        const LinkEnd in = end(from);
        const LinkEnd out = end(to);
        const QString kept = spaceLink(from, to, true);
        const QString plain = spaceLink(from, to, false);
        QVERIFY(!kept.isEmpty() && !plain.isEmpty());
        const LinkEval keptLink(kept, in.format(), out.format());
        const LinkEval plainLink(plain, in.format(), out.format());
        QVERIFY(keptLink.isValid() && plainLink.isValid());
        const std::vector<double> device = in.device(amounts);
        const std::vector<double> got = out.amounts(keptLink.values(device.data()));
        const std::vector<double> managed = out.amounts(plainLink.values(device.data()));
        const QString shown = QString("got %1, colour managed %2").arg(show(got), show(managed));
        const QVector<int> own = out.colourants(component);
        double others = 0;
        double managedOthers = 0;
        double largestOther = 0;
        for (int c = 0; c < out.channels; ++c)
            if (!own.contains(c)) {
                others += got[size_t(c)];
                managedOthers += managed[size_t(c)];
                largestOther = std::max(largestOther, got[size_t(c)]);
            }
        switch (expectation) {
        case Solid:
            for (int c = 0; c < out.channels; ++c)
                QVERIFY2(std::abs(got[size_t(c)] - (own.contains(c) ? 1.0 : 0.0)) < 1e-3, qPrintable(shown));
            break;
        case Alone:
        case AloneMatched:
            QVERIFY2(largestOther <= 0.01, qPrintable(shown));
            for (int c : own)
                QVERIFY2(got[size_t(c)] > 0.02 && std::abs(got[size_t(c)] - got[size_t(own[0])]) <= 0.01,
                         qPrintable(shown));
            if (expectation == AloneMatched) {
                const LcmsLab input(in.profile, in.format());
                const LcmsLab output(out.profile, out.format());
                const std::vector<double> printed = out.device(QVector<double>(got.begin(), got.end()));
                const double wanted = input.lab(device.data()).L;
                const double reached = output.lab(printed.data()).L;
                QVERIFY2(std::abs(wanted - reached) <= 2.5,
                         qPrintable(QString("L* %1 in, %2 out; %3").arg(wanted).arg(reached).arg(shown)));
            }
            break;
        case Nearer:
            QVERIFY2(managedOthers > 0.02 && others < 0.75 * managedOthers, qPrintable(shown));
            break;
        default:
            for (int c = 0; c < out.channels; ++c)
                QVERIFY2(std::abs(got[size_t(c)] - managed[size_t(c)]) <= 0.005, qPrintable(shown));
        }
    }

    // The ink limit holds between the nodes too.
    void inkLimitHoldsOverTheInputs()
    {
        LinkRequest r = pressLink(pressA_, pressB_);
        r.inkLimit = 260;
        const QString path = folder_.filePath("limit260.icc");
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        const LinkEval link(path);
        double most = 0;
        for (int i = 0; i < 17 * 17 * 17 * 17; ++i) {
            const Ink ink{(i / 4913) * 6.25, (i / 289 % 17) * 6.25, (i / 17 % 17) * 6.25, (i % 17) * 6.25};
            most = std::max(most, total(link(ink.data())));
        }
        QVERIFY2(most <= 260 && most > 220, qPrintable(QString("total ink %1").arg(most)));
    }

    // The reader gives the table LittleCMS evaluates, for the engine's links
    // and for one LittleCMS made itself.
    void readerMatchesLittleCms_data()
    {
        QTest::addColumn<bool>("engineMade");
        QTest::newRow("engine link") << true;
        QTest::newRow("LittleCMS link") << false;
    }
    void readerMatchesLittleCms()
    {
        QFETCH(bool, engineMade);
        const QString path = engineMade ? plainLink() : folder_.filePath("readLcms.icc");
        QVERIFY(!path.isEmpty());
        if (!engineMade) {
            LcmsProfile a = openLcms(profileA_);
            LcmsProfile b = openLcms(profileB_);
            cmsHPROFILE pair[] = {a.get(), b.get()};
            cmsHTRANSFORM transform = cmsCreateMultiprofileTransform(pair, 2, TYPE_CMYK_16, TYPE_CMYK_16,
                                                                     INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_GRIDPOINTS(9));
            QVERIFY(transform);
            cmsHPROFILE made = cmsTransform2DeviceLink(transform, 4.3, cmsFLAGS_GRIDPOINTS(9));
            cmsDeleteTransform(transform);
            QVERIFY(made && cmsSaveProfileToFile(made, QFile::encodeName(path).constData()));
            cmsCloseProfile(made);
        }
        KZRStatus status = -1;
        OpenLink link(QuvLinkOpen(text(path).get(), &status));
        QCOMPARE(status, KZR_SUCCESS);
        const double* curves = nullptr;
        int curveCount = 0;
        QVERIFY(QuvGetLinkInputCurve(link.get(), &curves, &curveCount, &status));
        QCOMPARE(curveCount / 256, 4);
        int grid = 0;
        const std::vector<double> table = readTable(path, &grid);
        QVERIFY(grid >= 2 && int(table.size()) == grid * grid * grid * grid * 4);
        LcmsProfile profile = openLcms(path);
        cmsHTRANSFORM lcms = cmsCreateTransform(profile.get(), TYPE_CMYK_16, nullptr, TYPE_CMYK_16, 0, cmsFLAGS_NOCACHE);
        QVERIFY(lcms);
        double worst = 0;
        const int position[4] = {grid * grid * grid, grid * grid, grid, 1};
        for (int node = 0; node < grid * grid * grid * grid; ++node) {
            cmsUInt16Number in[4];
            cmsUInt16Number out[4];
            for (int c = 0; c < 4; ++c)
                in[c] = cmsUInt16Number(std::lround((node / position[c] % grid) * 65535.0 / (grid - 1)));
            cmsDoTransform(lcms, in, out, 1);
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(out[c] / 65535.0 - table[size_t(node * 4 + c)]));
        }
        cmsDeleteTransform(lcms);
        QVERIFY2(worst <= 0.5 / 65535, qPrintable(QString("largest difference %1").arg(worst * 65535)));
    }

    // An RGB printer proofed on press B.
    void rgbPrinterOnAPress()
    {
        LinkRequest r = pressLink(pressA_, pressB_);
        r.input = &chartRgb_;
        r.inputProfile = profileRgb_;
        r.inputSpace = kQuvColorSpace_RGB;
        r.mapping = 0;
        r.grid = 17;
        const QString path = folder_.filePath("rgbProof.icc");
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        const LinkEval link(path, TYPE_RGB_DBL);
        const LcmsLab printerB(profileB_, TYPE_CMYK_DBL);
        QVERIFY(link.isValid());
        std::mt19937 random(9);
        std::uniform_real_distribution<double> level(0, 255);
        std::vector<double> errors;
        for (int i = 0; i < 300; ++i) {
            const std::array<double, 3> rgb{level(random), level(random), level(random)};
            const cmsCIELab wanted = truth(pressA_, rgbDriven(rgb));
            // Press B's profile comes back right up to its surface: two
            // units keep the colours of its faces out.
            if (!wellInside(printerB, wanted, 2.0))
                continue;
            const std::array<double, 3> unit{rgb[0] / 255, rgb[1] / 255, rgb[2] / 255};
            errors.push_back(de00(wanted, truth(pressB_, link(unit.data()))));
        }
        const QString figures = QString("%1 colours, mean %2").arg(errors.size()).arg(meanOf(errors));
        qInfo("%s", qPrintable(figures));
        QVERIFY2(errors.size() >= 20 && meanOf(errors) <= 0.19, qPrintable(figures));
    }

    // Progress rises to 100, a stop ends the build with nothing written, and
    // the link names both profiles and the program.
    void progressStopAndMetaData()
    {
        const QString path = plainLink();
        QVERIFY(!path.isEmpty());
        const std::vector<int>& seen = plainProgress_;
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(seen.back(), 100);
        QVERIFY(seen.front() >= 0 && seen.front() < 50);
        QCOMPARE(metaValue(path, L"DeviceLinkSourceProfileName"), profileA_);
        QCOMPARE(metaValue(path, L"DeviceLinkDestinationProfileName"), profileB_);
        QCOMPARE(metaValue(path, L"CreatorApp"), QStringLiteral("Palimor"));

        // Stopped half way.
        const QString stoppedPath = folder_.filePath("stoppedHalfWay.icc");
        Progress stopping(QuvProgressControlObjectCreate(100, nullptr));
        std::thread stopper([&] {
            while (QuvProgressControlGetCurrentValue(stopping.get(), nullptr) < 30)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QuvProgressControlStopProcess(stopping.get(), nullptr);
        });
        const KZRStatus stopped = makeLink(pressLink(pressA_, pressB_), stoppedPath, stopping.get());
        stopper.join();
        QCOMPARE(stopped, KZR_STATUS_CANCELLED);
        QVERIFY(!QFile::exists(stoppedPath));
    }

    // Smoothing of a side: a noisy chart makes a smoother table at 100 than at 0.
    void smoothingSmoothsTheTable()
    {
        const Chart noisy = pressChart(pressA_, meter_, 1.5, 4);
        double rough[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            LinkRequest r = pressLink(pressA_, pressB_);
            r.input = &noisy;
            r.grid = 7;
            r.inputSmoothing = i == 0 ? 0 : 100;
            const QString path = folder_.filePath(QString("smooth%1.icc").arg(i));
            QCOMPARE(int(makeLink(r, path)), int(KZR_SUCCESS));
            int grid = 0;
            const std::vector<double> table = readTable(path, &grid);
            QVERIFY(!table.empty());
            rough[i] = roughness(table.data(), grid, 4);
        }
        QVERIFY2(rough[1] < rough[0], qPrintable(QString("roughness %1 at 100, %2 at 0").arg(rough[1]).arg(rough[0])));
    }

    // Perceptual saturation of the input side orders the printed chroma; at
    // 50 the settings leave the mapping as it is.
    void perceptualSaturationOrdersChroma()
    {
        double chroma[3] = {0, 0, 0};
        const double saturations[3] = {20, 50, 80};
        const std::vector<Ink> inks = randomInks(80, 21, 250);
        for (int i = 0; i < 3; ++i) {
            LinkRequest r = pressLink(pressA_, pressB_);
            r.mapping = 3;
            r.grid = 5;
            r.inputSaturation = saturations[i];
            r.setNeutralPerceptual = true;
            const QString path = folder_.filePath(QString("saturation%1.icc").arg(i));
            QCOMPARE(makeLink(r, path), KZR_SUCCESS);
            const LinkEval link(path);
            for (const Ink& ink : inks) {
                const cmsCIELab lab = truth(pressB_, link(ink.data()));
                chroma[i] += std::hypot(lab.a, lab.b) / double(inks.size());
            }
        }
        QVERIFY2(chroma[0] < chroma[1] && chroma[1] < chroma[2],
                 qPrintable(QString("chroma %1 %2 %3").arg(chroma[0]).arg(chroma[1]).arg(chroma[2])));
        LinkRequest neutral = pressLink(pressA_, pressB_);
        neutral.mapping = 3;
        neutral.grid = 5;
        const QString path = folder_.filePath("perceptualDefault.icc");
        QCOMPARE(makeLink(neutral, path), KZR_SUCCESS);
        QCOMPARE(readTable(path), readTable(folder_.filePath("saturation1.icc")));
    }

    // Solid mappings: exact solids where asked, text black kept as black,
    // a colour-managed solid of the ink alone.
    void solidMappings_data()
    {
        QTest::addColumn<Ink>("input");
        QTest::addColumn<Ink>("expected");
        QTest::addColumn<bool>("exact");
        QTest::newRow("force 100% cyan") << Ink{100, 0, 0, 0} << Ink{100, 0, 0, 0} << true;
        QTest::newRow("preserve text") << Ink{0, 0, 0, 100} << Ink{0, 0, 0, 100} << true;
        QTest::newRow("colour-managed magenta") << Ink{0, 100, 0, 0} << Ink{0, 100, 0, 0} << false;
    }
    void solidMappings()
    {
        QFETCH(Ink, input);
        QFETCH(Ink, expected);
        QFETCH(bool, exact);
        QVERIFY(!preservingLink().isEmpty());
        const Ink out = LinkEval(preservingLink())(input.data());
        const QString got = QString("%1 %2 %3 %4").arg(out[0]).arg(out[1]).arg(out[2]).arg(out[3]);
        for (int c = 0; c < 4; ++c) {
            if (exact)
                QVERIFY2(out[size_t(c)] == expected[size_t(c)], qPrintable(got));
            else if (expected[size_t(c)] == 0)
                QVERIFY2(out[size_t(c)] <= 1, qPrintable(got)); // the ink alone
            else
                QVERIFY2(out[size_t(c)] > 50, qPrintable(got));
        }
    }

    // With different inks on the two presses, matching spectra holds the
    // match under another light better than matching colours.
    void spectralMatchHoldsUnderAnotherLight()
    {
        double mean[2] = {0, 0};
        const std::vector<Ink> inks = randomInks(120, 31, 240);
        const LcmsLab printerB(profileB_, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        for (int i = 0; i < 2; ++i) {
            LinkRequest r = pressLink(pressA_, pressB_);
            r.type = i == 0 ? kQuvLinkType_BlackGenParameters : kQuvLinkType_SpectralMatch;
            r.grid = 5;
            const QString path = folder_.filePath(QString("spectral%1.icc").arg(i));
            QCOMPARE(makeLink(r, path), KZR_SUCCESS);
            const LinkEval link(path);
            std::vector<double> errors;
            for (const Ink& ink : inks)
                errors.push_back(de00(truth(pressA_, ink, true), truth(pressB_, link(ink.data()), true)));
            mean[i] = meanOf(errors);
        }
        qInfo("under A: colour match %g, spectral match %g", mean[0], mean[1]);
        QVERIFY2(mean[1] < mean[0], qPrintable(QString("%1 spectral, %2 colorimetric").arg(mean[1]).arg(mean[0])));
    }

    void tableSizesGiveTheirGridPoints_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("2") << 2;
        QTest::newRow("5") << 5;
    }
    void tableSizesGiveTheirGridPoints()
    {
        QFETCH(int, points);
        LinkRequest r = pressLink(pressA_, pressB_);
        r.grid = points;
        const QString path = folder_.filePath(QString("grid%1.icc").arg(points));
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        LcmsProfile link = openLcms(path);
        auto* pipeline = static_cast<cmsPipeline*>(link ? cmsReadTag(link.get(), cmsSigAToB0Tag) : nullptr);
        QVERIFY(pipeline);
        int stages = 0;
        for (cmsStage* stage = cmsPipelineGetPtrToFirstStage(pipeline); stage; stage = cmsStageNext(stage)) {
            ++stages;
            if (cmsStageType(stage) == cmsSigCLutElemType) {
                const auto* clut = static_cast<const _cmsStageCLutData*>(cmsStageData(stage));
                for (int c = 0; c < 4; ++c)
                    QCOMPARE(int(clut->Params->nSamples[c]), points);
            } else {
                QCOMPARE(int(cmsStageType(stage)), int(cmsSigCurveSetElemType)); // identity curves around it
            }
        }
        QCOMPARE(stages, 3);
    }

    // Links the spaces or the data cannot make: a clear status, nothing written.
    void refusedLinksWriteNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("rgbInput");
        QTest::addColumn<bool>("labCharts");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("expected");
        QTest::newRow("black kept from RGB") << int(kQuvLinkType_PreserveBlackChannel) << true << false << 5
                                             << int(KZR_BAD_PARAMETER);
        QTest::newRow("spectral without spectra") << int(kQuvLinkType_SpectralMatch) << false << true << 5
                                                  << int(KZR_SPECTRAL_PARAMS_MISMATCH);
        QTest::newRow("table too large") << int(kQuvLinkType_BlackGenParameters) << false << false << 255
                                         << int(KZR_OUT_OF_RANGE);
    }
    void refusedLinksWriteNothing()
    {
        QFETCH(int, type);
        QFETCH(bool, rgbInput);
        QFETCH(bool, labCharts);
        QFETCH(int, grid);
        QFETCH(int, expected);
        const Chart labA = labCharts ? pressChart(pressA_, meter_, 0) : Chart();
        LinkRequest r = pressLink(pressA_, pressB_);
        r.type = type;
        r.grid = grid;
        if (rgbInput) {
            r.input = &chartRgb_;
            r.inputProfile = profileRgb_;
            r.inputSpace = kQuvColorSpace_RGB;
        }
        if (labCharts)
            r.input = &labA;
        const QString path = folder_.filePath("refused.icc");
        QCOMPARE(makeLink(r, path), expected);
        QVERIFY(!QFile::exists(path));
    }

    // Profiles without chart data: the link follows their A2B tables, so a
    // colour the destination prints comes out as the source prints it.
    void colorimetricLinkKeepsPrintableColours_data()
    {
        QTest::addColumn<int>("gamutMapping");
        QTest::addColumn<int>("intent");
        QTest::newRow("absolute") << 0 << int(INTENT_ABSOLUTE_COLORIMETRIC);
        QTest::newRow("relative") << 1 << int(INTENT_RELATIVE_COLORIMETRIC);
    }
    void colorimetricLinkKeepsPrintableColours()
    {
        QFETCH(int, gamutMapping);
        QFETCH(int, intent);
        const QString path = folder_.filePath(QString("link%1.icc").arg(gamutMapping));
        const LinkParams params = cmykParams(gamutMapping);
        const Map names = linkNames(source_, destination_);
        QCOMPARE(build(params.get(), path, names.get()), KZR_SUCCESS);

        const LinkEval link(path);
        const LcmsLab source(source_, TYPE_CMYK_DBL, intent);
        const LcmsLab destination(destination_, TYPE_CMYK_DBL, intent);
        QVERIFY(link.isValid() && source.isValid() && destination.isValid());
        std::vector<double> errors;
        for (const Ink& ink : randomInks(300, 5, 200)) {
            const cmsCIELab wanted = source.lab(ink.data());
            if (wellInside(destination, wanted))
                errors.push_back(de00(wanted, destination.lab(link(ink.data()).data())));
        }
        const QString figures = QString("%1 colours, mean %2, p95 %3").arg(errors.size()).arg(meanOf(errors))
                                    .arg(percentile95(errors));
        qInfo("%s", qPrintable(figures));
        QVERIFY2(errors.size() >= 20 && meanOf(errors) <= 1.5 && percentile95(errors) <= 4.0, qPrintable(figures));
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
        const LinkEval judge(path);
        const Ink fullInk{100, 100, 100, 100};
        const Ink full = judge(fullInk.data());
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

    // Whatever the link's own ink limit (the program passes 400 unless the
    // user lowers it), every node stays within the destination's total ink
    // and maximum black: those of its job (press B), or the most LittleCMS
    // gets through the two profiles for a profile without one (SWOP). Only
    // black that preserve black carries over from the source's black goes
    // beyond the maximum black. Colours inside the destination's gamut print
    // as the source's, black-only ones of preserve black aside (they stay
    // black only), and a clean green as LittleCMS has it through the two
    // profiles, without black it does not need, also when black is preserved.
    void linksKeepTheDestinationLimits_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("compareGreen");
        const int generated = kQuvLinkType_BlackGenParameters;
        const int kept = kQuvLinkType_PreserveBlackChannel;
        QTest::newRow("press A on B 320, defaults") << "A" << "B 320" << generated << true;
        QTest::newRow("press A on B 280") << "A" << "B 280" << generated << true;
        QTest::newRow("press A on B 320, preserve black") << "A" << "B 320" << kept << true;
        QTest::newRow("SWOP on B 320") << "SWOP" << "B 320" << generated << true;
        QTest::newRow("SWOP on B 320, preserve black") << "SWOP" << "B 320" << kept << true;
        // The SWOP profile's table takes the green elsewhere into its smaller gamut.
        QTest::newRow("press A on SWOP") << "A" << "SWOP" << generated << false;
    }

    void linksKeepTheDestinationLimits()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(int, type);
        QFETCH(bool, compareGreen);
        QVERIFY2(QFile::exists(swop_), qPrintable(swop_));
        LinkRequest r;
        r.input = source == "A" ? &chartA_ : nullptr;
        r.inputProfile = source == "A" ? profileA_ : swop_;
        r.output = destination == "SWOP" ? nullptr : &chartB_;
        r.outputProfile = destination == "B 320" ? blackLimitedB() : destination == "B 280" ? profileB_ : swop_;
        QVERIFY(!r.outputProfile.isEmpty());
        r.type = type;
        r.grid = 9;
        r.inkLimit = 400; // the program's default
        const QString path = folder_.filePath(QString("limits-%1.icc").arg(QTest::currentDataTag()).simplified());
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        const LinkEval link(path);
        const LcmsLab in(r.inputProfile, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        const LcmsLab out(r.outputProfile, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        const LcmsTransform byProfiles = cmykThroughProfiles(r.inputProfile, r.outputProfile, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY(link.isValid() && in.isValid() && out.isValid() && byProfiles);
        const std::vector<Ink> grid = gridInks({0, 12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100});

        // The destination's limits: its job's, or what LittleCMS gets through
        // the two profiles for a profile without one.
        double inkLimit = destination == "B 280" ? 280 : 320;
        double blackLimit = destination == "B 280" ? 100 : maximumBlackB;
        if (destination == "SWOP") {
            inkLimit = blackLimit = 0;
            for (const Ink& ink : grid) {
                Ink printed{};
                cmsDoTransform(byProfiles.get(), ink.data(), printed.data(), 1);
                inkLimit = std::max(inkLimit, total(printed) + 0.5);
                blackLimit = std::max(blackLimit, printed[3] + 0.5);
            }
        }
        const bool preserving = type == kQuvLinkType_PreserveBlackChannel;
        int overInk = 0, overBlack = 0, off = 0;
        double mostInk = 0, mostBlack = 0, worst = 0;
        Ink worstInput{};
        for (const Ink& ink : grid) {
            const Ink printed = link(ink.data());
            mostInk = std::max(mostInk, total(printed));
            overInk += total(printed) > inkLimit + 0.05;
            // Preserve black may carry the source's black beyond the maximum
            // black, as far as a black-only input of that black goes.
            const bool blackOnly = ink[0] == 0 && ink[1] == 0 && ink[2] == 0;
            const double carried = preserving ? link(Ink{0, 0, 0, ink[3]}.data())[3] : 0.0;
            mostBlack = std::max(mostBlack, printed[3]);
            overBlack += printed[3] > std::max(blackLimit, carried) + 0.05;
            // Colours well inside the destination's gamut; black-only ones
            // stay black only when black is preserved.
            const cmsCIELab wanted = in.lab(ink.data());
            if ((preserving && blackOnly) || !wellInside(out, wanted))
                continue;
            const double error = deltaE(out.lab(printed.data()), wanted);
            off += error > 6;
            if (error > worst) {
                worst = error;
                worstInput = ink;
            }
        }
        const QString figures = QString("total ink %1 nodes over %2, up to %3; black %4 over %5, up to %6; %7 in-gamut "
                                        "colours off by more than 6, worst %8 at %9 %10 %11 %12")
                                    .arg(overInk).arg(inkLimit).arg(mostInk).arg(overBlack).arg(blackLimit)
                                    .arg(mostBlack).arg(off).arg(worst).arg(worstInput[0]).arg(worstInput[1])
                                    .arg(worstInput[2]).arg(worstInput[3]);
        qInfo("%s", qPrintable(figures));

        // A clean green of the source (at the edge of press B's gamut), as
        // LittleCMS prints it through the two profiles.
        const Ink green{100, 0, 100, 0};
        Ink profilesGreen{};
        cmsDoTransform(byProfiles.get(), green.data(), profilesGreen.data(), 1);
        const Ink linkGreen = link(green.data());
        const double greenError = de00(out.lab(linkGreen.data()), out.lab(profilesGreen.data()));
        const QString greens = QString("green: link C%1 M%2 Y%3 K%4, profiles C%5 M%6 Y%7 K%8, dE00 %9")
                                   .arg(linkGreen[0]).arg(linkGreen[1]).arg(linkGreen[2]).arg(linkGreen[3])
                                   .arg(profilesGreen[0]).arg(profilesGreen[1]).arg(profilesGreen[2])
                                   .arg(profilesGreen[3]).arg(greenError);
        qInfo("%s", qPrintable(greens));
        QVERIFY2(overInk == 0 && overBlack == 0 && off == 0, qPrintable(figures));
        QVERIFY2(mostInk > inkLimit - 10, qPrintable(figures)); // the limit lowers, it does not empty
        if (compareGreen)
            QVERIFY2(greenError <= 1.0 && linkGreen[3] <= profilesGreen[3] + 2, qPrintable(greens));
    }

    // Links between profiles that carry no chart data (each side modelled
    // from its own tables), in every mapping: paper white stays unprinted,
    // and colours well inside the destination's gamut print as LittleCMS
    // prints them through the two profiles.
    void profilesWithoutChartsLink_data()
    {
        QTest::addColumn<int>("mapping");
        QTest::addColumn<int>("intent");
        QTest::addColumn<double>("closeness"); // mean dE00 to LittleCMS's
        QTest::newRow("relative") << 1 << int(INTENT_RELATIVE_COLORIMETRIC) << 2.0;
        QTest::newRow("relative, black point") << 2 << int(INTENT_RELATIVE_COLORIMETRIC) << 3.0;
        QTest::newRow("perceptual") << 3 << int(INTENT_PERCEPTUAL) << 4.0;
    }

    void profilesWithoutChartsLink()
    {
        QFETCH(int, mapping);
        QFETCH(int, intent);
        QFETCH(double, closeness);
        const QString psCmyk = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
        QVERIFY2(QFile::exists(swop_) && QFile::exists(psCmyk), qPrintable(swop_));
        LinkRequest r;
        r.inputProfile = psCmyk;
        r.outputProfile = swop_;
        r.mapping = mapping;
        r.grid = 9;
        const QString path = folder_.filePath(QString("tables-%1.icc").arg(QTest::currentDataTag()).simplified());
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        const LinkEval link(path);
        const LcmsLab in(r.inputProfile, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        const LcmsLab out(r.outputProfile, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        const LcmsTransform byProfiles = cmykThroughProfiles(r.inputProfile, r.outputProfile, cmsUInt32Number(intent),
                                                             mapping == 2 ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
        QVERIFY(link.isValid() && in.isValid() && out.isValid() && byProfiles);
        const Ink paper = link(Ink{0, 0, 0, 0}.data());
        const QString white = QString("paper white prints C%1 M%2 Y%3 K%4").arg(paper[0]).arg(paper[1]).arg(paper[2])
                                  .arg(paper[3]);
        qInfo("%s", qPrintable(white));
        QVERIFY2(total(paper) < 1.0, qPrintable(white));
        double sum = 0;
        int count = 0;
        double worst = 0;
        for (const Ink& ink : gridInks({0, 25, 50, 75, 100})) {
            const cmsCIELab wanted = in.lab(ink.data());
            if (!wellInside(out, wanted))
                continue;
            Ink own{};
            cmsDoTransform(byProfiles.get(), ink.data(), own.data(), 1);
            const double error = de00(out.lab(link(ink.data()).data()), out.lab(own.data()));
            sum += error;
            worst = std::max(worst, error);
            ++count;
        }
        const QString figures = QString("%1 colours, dE00 to LittleCMS mean %2, worst %3").arg(count)
                                    .arg(count ? sum / count : 0.0).arg(worst);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(count > 20 && sum / count < closeness, qPrintable(figures));
    }

    // Links between profiles without chart data, as a new link starts
    // (smoothing 100, neutral perceptual settings, 17 points): colours the
    // destination prints stay close to the source's (one and the same profile
    // links near identity, relative colorimetric also at the solids), and
    // saturated primaries keep their chroma where the destination reaches it.
    void linksKeepPrintableColours_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("inkLimit");
        QTest::addColumn<Ink>("ink");
        QTest::addColumn<double>("closeness"); // dE00 to the source colour, or 0
        QTest::addColumn<double>("chromaShare"); // of the destination's own solid, or 0
        QTest::addColumn<int>("mapping");
        const QString ps = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
        const int plain = kQuvLinkType_BlackGenParameters;
        const int keepBlack = kQuvLinkType_PreserveBlackChannel;
        const struct {
            const char* name;
            Ink ink;
        } same[] = {{"cyan", {100, 0, 0, 0}}, {"magenta", {0, 100, 0, 0}}, {"yellow", {0, 0, 100, 0}},
                    {"red", {0, 100, 100, 0}}, {"green", {100, 0, 100, 0}}, {"blue", {100, 100, 0, 0}},
                    {"cyan 50", {50, 0, 0, 0}}, {"magenta 30", {0, 30, 0, 0}}, {"yellow 60", {0, 0, 60, 0}},
                    {"skin", {10, 35, 45, 0}}, {"grey", {40, 30, 30, 0}}, {"black 50", {0, 0, 0, 50}}};
        for (const auto& c : same)
            QTest::newRow(qPrintable(QString("same profile, %1").arg(c.name))) << swop_ << plain << 400.0 << c.ink
                                                                               << 2.0 << 0.0 << 3;
        for (const auto& c : same)
            QTest::newRow(qPrintable(QString("same profile, relative, %1").arg(c.name)))
                << swop_ << plain << 400.0 << c.ink << 1.0 << 0.0 << 1;
        // The ps profile's solids reach far beyond the SWOP press (its
        // magenta and cyan at other hues): compressed, they keep most chroma.
        QTest::newRow("ps to SWOP, yellow") << ps << keepBlack << 260.0 << Ink{0, 0, 100, 0} << 0.0 << 0.8 << 3;
        QTest::newRow("ps to SWOP, cyan") << ps << keepBlack << 260.0 << Ink{100, 0, 0, 0} << 0.0 << 0.8 << 3;
        QTest::newRow("ps to SWOP, magenta") << ps << keepBlack << 260.0 << Ink{0, 100, 0, 0} << 0.0 << 0.7 << 3;
        QTest::newRow("ps to SWOP, red") << ps << keepBlack << 260.0 << Ink{0, 100, 100, 0} << 0.0 << 0.8 << 3;
        QTest::newRow("ps to SWOP, grey") << ps << keepBlack << 260.0 << Ink{30, 22, 22, 10} << 3.0 << 0.0 << 3;
        QTest::newRow("ps to SWOP, plain, yellow") << ps << plain << 400.0 << Ink{0, 0, 100, 0} << 0.0 << 0.8 << 3;
    }

    void linksKeepPrintableColours()
    {
        QFETCH(QString, source);
        QFETCH(int, type);
        QFETCH(double, inkLimit);
        QFETCH(Ink, ink);
        QFETCH(double, closeness);
        QFETCH(double, chromaShare);
        QFETCH(int, mapping);
        QVERIFY2(QFile::exists(source) && QFile::exists(swop_), qPrintable(source));
        const QString path = folder_.filePath(QString("link-%1-%2-%3-%4.icc").arg(QFileInfo(source).baseName())
                                                  .arg(type).arg(inkLimit).arg(mapping));
        if (!QFile::exists(path)) {
            LinkRequest r;
            r.inputProfile = source;
            r.outputProfile = swop_;
            r.mapping = mapping;
            r.type = type;
            r.grid = 17;
            r.inkLimit = inkLimit;
            r.inputSmoothing = 100;
            r.outputSmoothing = 100;
            r.setNeutralPerceptual = true;
            QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        }
        const LinkEval link(path);
        const LcmsLab in(source, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        const LcmsLab out(swop_, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY(link.isValid() && in.isValid() && out.isValid());
        const Ink printed = link(ink.data());
        const cmsCIELab wanted = in.lab(ink.data());
        const cmsCIELab got = out.lab(printed.data());
        const cmsCIELab solid = out.lab(ink.data());
        const double error = de00(got, wanted);
        const double share = std::hypot(got.a, got.b) / std::hypot(solid.a, solid.b);
        const QString figures = QString("C%1 M%2 Y%3 K%4 -> C%5 M%6 Y%7 K%8; Lab %9 %10 %11 for %12 %13 %14, "
                                        "dE00 %15, chroma %16 of the destination's own")
            .arg(ink[0]).arg(ink[1]).arg(ink[2]).arg(ink[3]).arg(printed[0], 0, 'f', 1).arg(printed[1], 0, 'f', 1)
            .arg(printed[2], 0, 'f', 1).arg(printed[3], 0, 'f', 1).arg(got.L, 0, 'f', 1).arg(got.a, 0, 'f', 1)
            .arg(got.b, 0, 'f', 1).arg(wanted.L, 0, 'f', 1).arg(wanted.a, 0, 'f', 1).arg(wanted.b, 0, 'f', 1)
            .arg(error, 0, 'f', 2).arg(share, 0, 'f', 2);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(total(printed) <= inkLimit + 0.5, qPrintable(figures));
        if (closeness > 0)
            QVERIFY2(error <= closeness, qPrintable(figures));
        if (chromaShare > 0)
            QVERIFY2(share >= chromaShare, qPrintable(figures));
    }

    // One profile made elsewhere linked to itself, as a new link starts
    // (17 points, smoothing 100, neutral perceptual settings, the ink limit
    // its tables reach), also with the chart the program reads from its
    // tables: the solids keep their inks and colours, and colours well inside
    // its gamut print as LittleCMS's transform through the profile twice
    // prints them, within what the profile's own tables agree to (its round
    // trip; the ps profile's tables bring its solids back up to 12 dE00 off,
    // the colours inside hardly).
    void sameProfileLinksKeepTheirColours_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("mapping");
        QTest::addColumn<bool>("tableChart");
        QTest::addColumn<double>("mean"); // dE00 to LittleCMS over the colours
        QTest::addColumn<double>("worst");
        const QString ps = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
        const struct {
            const char* name;
            int mapping;
        } mappings[] = {{"relative", 1}, {"relative, black point", 2}, {"perceptual", 3}};
        for (const auto& m : mappings) {
            // The SWOP profile's own tables part by up to 1 dE00.
            QTest::newRow(qPrintable(QString("SWOP, %1").arg(m.name))) << swop_ << m.mapping << false << 0.8 << 1.5;
            QTest::newRow(qPrintable(QString("ps, %1").arg(m.name))) << ps << m.mapping << false << 0.3 << 1.0;
        }
        QTest::newRow("SWOP, perceptual, chart from its tables") << swop_ << 3 << true << 0.8 << 1.5;
        QTest::newRow("ps, relative, chart from its tables") << ps << 1 << true << 0.3 << 1.0;
    }

    void sameProfileLinksKeepTheirColours()
    {
        QFETCH(QString, profile);
        QFETCH(int, mapping);
        QFETCH(bool, tableChart);
        QFETCH(double, mean);
        QFETCH(double, worst);
        QVERIFY2(QFile::exists(profile), qPrintable(profile));
        const Chart chart = tableChart ? ::tableChart(profile) : Chart();
        LinkRequest r = newLink(profile, profile, mapping);
        QVERIFY(r.inkLimit);
        r.input = tableChart ? &chart : nullptr;
        r.output = tableChart ? &chart : nullptr;
        const QString path = folder_.filePath(QString("itself-%1.icc").arg(QTest::currentDataTag()).simplified());
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        const int intent = mapping == 3 ? INTENT_PERCEPTUAL : INTENT_RELATIVE_COLORIMETRIC;
        const LinkEval link(path);
        const LcmsLab lab(profile, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        const LcmsTransform byProfiles = cmykThroughProfiles(profile, profile, cmsUInt32Number(intent),
                                                             mapping == 2 ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
        QVERIFY(link.isValid() && lab.isValid() && byProfiles);
        const auto describe = [](const Ink& ink) {
            return QString("C%1 M%2 Y%3 K%4").arg(ink[0], 0, 'f', 1).arg(ink[1], 0, 'f', 1).arg(ink[2], 0, 'f', 1)
                .arg(ink[3], 0, 'f', 1);
        };
        const auto difference = [&](const Ink& ink, Ink& printed) {
            printed = link(ink.data());
            Ink own{};
            cmsDoTransform(byProfiles.get(), ink.data(), own.data(), 1);
            return de00(lab.lab(printed.data()), lab.lab(own.data()));
        };
        // The solids of the colour inks and their overprints: only those inks
        // make their colour.
        QStringList failures;
        const Ink solids[] = {{100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 100, 0}, {0, 100, 100, 0}, {100, 0, 100, 0},
                              {100, 100, 0, 0}};
        for (const Ink& solid : solids) {
            Ink printed{};
            const double toLittleCms = difference(solid, printed);
            const double error = de00(lab.lab(printed.data()), lab.lab(solid.data()));
            const QString line = QString("%1 -> %2, dE00 %3 (%4 to LittleCMS's)").arg(describe(solid), describe(printed))
                .arg(error, 0, 'f', 2).arg(toLittleCms, 0, 'f', 2);
            qInfo("%s", qPrintable(line));
            bool kept = error <= worst;
            for (int c = 0; c < 4; ++c)
                kept = kept && std::abs(printed[size_t(c)] - solid[size_t(c)]) <= 1.5;
            if (!kept)
                failures << line;
        }
        std::vector<double> errors;
        double largest = 0;
        QString largestLine;
        for (const Ink& ink : randomInks(300, 11, *r.inkLimit - 40)) {
            if (!wellInside(lab, lab.lab(ink.data())))
                continue;
            Ink printed{};
            const double error = difference(ink, printed);
            errors.push_back(error);
            if (error > largest) {
                largest = error;
                largestLine = QString("%1 -> %2, dE00 %3").arg(describe(ink), describe(printed)).arg(error, 0, 'f', 2);
            }
        }
        const QString figures = QString("%1 colours, dE00 to LittleCMS mean %2, largest %3")
            .arg(errors.size()).arg(meanOf(errors), 0, 'f', 2).arg(largestLine);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
        QVERIFY2(errors.size() >= 20 && meanOf(errors) <= mean && largest <= worst, qPrintable(figures));
    }

    // Perceptual links between profiles made elsewhere: colours the
    // destination prints well inside its gamut stay close to the source's,
    // light tints keep their chroma; only what the destination lacks moves.
    void perceptualLinksMoveOnlyWhatTheDestinationLacks_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<double>("mean");  // dE00 to the source colour
        QTest::addColumn<double>("share"); // least mean chroma share of light tints
        const QString ps = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
        // The SWOP press's black is lighter than the ps profile's: its
        // shadows and, a little, all tones move.
        QTest::newRow("ps to SWOP") << ps << swop_ << 2.0 << 0.9;
        QTest::newRow("SWOP to ps") << swop_ << ps << 0.4 << 0.95;
        QTest::newRow("ps to itself") << ps << ps << 0.3 << 0.97;
    }

    void perceptualLinksMoveOnlyWhatTheDestinationLacks()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(double, mean);
        QFETCH(double, share);
        QVERIFY2(QFile::exists(source) && QFile::exists(destination), qPrintable(source));
        const LinkRequest r = newLink(source, destination, 3);
        QVERIFY(r.inkLimit);
        const QString path = folder_.filePath(QString("lacks-%1.icc").arg(QTest::currentDataTag()).simplified());
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        const LinkEval link(path);
        const LcmsLab in(source, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        const LcmsLab out(destination, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY(link.isValid() && in.isValid() && out.isValid());
        std::vector<double> errors;
        std::vector<double> shares;
        for (const Ink& ink : randomInks(400, 11, 260)) {
            const cmsCIELab wanted = in.lab(ink.data());
            if (!wellInside(out, wanted))
                continue;
            const cmsCIELab got = out.lab(link(ink.data()).data());
            errors.push_back(de00(got, wanted));
            const double chroma = std::hypot(wanted.a, wanted.b);
            if (wanted.L > 60 && chroma > 5 && chroma < 25)
                shares.push_back(std::hypot(got.a, got.b) / chroma);
        }
        const QString figures = QString("%1 colours, dE00 to the source mean %2, p95 %3; %4 light tints keep %5 of "
                                        "their chroma").arg(errors.size()).arg(meanOf(errors), 0, 'f', 2)
                                    .arg(percentile95(errors), 0, 'f', 2).arg(shares.size()).arg(meanOf(shares), 0, 'f', 2);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(errors.size() >= 20 && shares.size() >= 5, qPrintable(figures));
        QVERIFY2(meanOf(errors) <= mean && meanOf(shares) >= share, qPrintable(figures));
    }

    // Press A profiled within 368 % linked to the SWOP profile (no chart
    // data, its tables within about 300 %), black preserved: clean
    // two-colour inputs carry no black and print without black, close to
    // what the SWOP profile's own tables print for them, also under a lower
    // ink limit of the link; a rich black of cyan, magenta and yellow still
    // takes black in place of its grey. No node goes beyond the total ink.
    void preservedBlackAddsNoBlackToCleanColours_data()
    {
        QTest::addColumn<int>("mapping");
        QTest::addColumn<int>("intent");
        QTest::addColumn<double>("inkLimit");
        QTest::addColumn<double>("closeness"); // dE00 to the SWOP profile's own (its perceptual table differs)
        QTest::newRow("perceptual") << 3 << int(INTENT_PERCEPTUAL) << 400.0 << 4.0;
        QTest::newRow("relative, black point") << 2 << int(INTENT_RELATIVE_COLORIMETRIC) << 400.0 << 2.5;
        QTest::newRow("perceptual within 240") << 3 << int(INTENT_PERCEPTUAL) << 240.0 << 4.0;
    }

    void preservedBlackAddsNoBlackToCleanColours()
    {
        QFETCH(int, mapping);
        QFETCH(int, intent);
        QFETCH(double, inkLimit);
        QFETCH(double, closeness);
        QVERIFY2(QFile::exists(swop_), qPrintable(swop_));
        const QString heavy = folder_.filePath("pressA-368.icc");
        if (!QFile::exists(heavy))
            QCOMPARE(buildPrinterProfile(chartA_, kQuvColorSpace_CMYK, 368, heavy), KZR_SUCCESS);
        LinkRequest r;
        r.input = &chartA_;
        r.inputProfile = heavy;
        r.outputProfile = swop_;
        r.type = kQuvLinkType_PreserveBlackChannel;
        r.mapping = mapping;
        r.grid = 9;
        r.inkLimit = inkLimit;
        const QString path = folder_.filePath(QString("cleanKeepBlack-%1.icc").arg(QTest::currentDataTag()));
        QCOMPARE(makeLink(r, path), KZR_SUCCESS);
        const LinkEval link(path);
        const LcmsLab out(swop_, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC);
        const LcmsTransform byProfiles = cmykThroughProfiles(heavy, swop_, cmsUInt32Number(intent),
                                                             mapping == 2 ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
        QVERIFY(link.isValid() && out.isValid() && byProfiles);

        // The SWOP profile's total ink (where the profiles take the grid's
        // darkest colours, without black point compensation, which keeps
        // them off its black), and the link's lower limit.
        const LcmsTransform clipping = cmykThroughProfiles(heavy, swop_, cmsUInt32Number(intent));
        QVERIFY(clipping);
        double limit = 0;
        double mostInk = 0;
        for (const Ink& ink : gridInks({0, 12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100})) {
            Ink own{};
            cmsDoTransform(clipping.get(), ink.data(), own.data(), 1);
            limit = std::max(limit, total(own) + 0.5);
            mostInk = std::max(mostInk, total(link(ink.data())));
        }
        limit = std::min(limit, inkLimit + 0.5);

        const auto describe = [](const Ink& ink) {
            return QString("C%1 M%2 Y%3 K%4").arg(ink[0], 0, 'f', 1).arg(ink[1], 0, 'f', 1).arg(ink[2], 0, 'f', 1)
                .arg(ink[3], 0, 'f', 1);
        };
        QStringList failures;
        const Ink clean[] = {{100, 0, 100, 0}, {100, 100, 0, 0}, {0, 100, 100, 0}, {60, 0, 60, 0}, {60, 60, 0, 0},
                             {0, 60, 60, 0}};
        for (const Ink& ink : clean) {
            const Ink printed = link(ink.data());
            Ink own{};
            cmsDoTransform(byProfiles.get(), ink.data(), own.data(), 1);
            const double error = de00(out.lab(printed.data()), out.lab(own.data()));
            const QString line = QString("%1: link %2, SWOP's own %3, dE00 %4").arg(describe(ink), describe(printed),
                describe(own)).arg(error, 0, 'f', 2);
            qInfo("%s", qPrintable(line));
            if (printed[3] > 1.0 || error > closeness)
                failures << line;
        }
        // A rich black of the colour inks alone.
        const Ink rich{100, 100, 100, 0};
        const Ink richPrinted = link(rich.data());
        const QString richLine = QString("rich black: link %1, total %2").arg(describe(richPrinted))
            .arg(total(richPrinted), 0, 'f', 1);
        qInfo("%s; total ink up to %.1f, limit %.1f", qPrintable(richLine), mostInk, limit);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
        QVERIFY2(richPrinted[3] > 10, qPrintable(richLine));
        QVERIFY2(mostInk <= limit + 0.05 && mostInk > limit - 10, qPrintable(QString::number(mostInk)));
    }

    void preservedBlackStaysPure()
    {
        const QString path = folder_.filePath("black.icc");
        const LinkParams params = cmykParams(1);
        QuvLinkProfileParamsSetLinkType(params.get(), kQuvLinkType_PreserveBlackChannel, nullptr);
        QCOMPARE(build(params.get(), path, linkNames(source_, destination_).get()), KZR_SUCCESS);
        const LinkEval judge(path);
        const Ink halfBlack{0, 0, 0, 50};
        const Ink out = judge(halfBlack.data());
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
