// Writes the synthetic spectra of the maker's two reference charts as CxF3
// documents into Resources/text/: swatchel24_spectral.cxf (24 patches, 4 x 6)
// and swatchelSG_spectral.cxf (140 patches, 10 x 14), reflectance 380-730 nm
// in 10 nm steps, row by row. They are synthetic, not measurements of real
// charts: the CIE test colour samples 1-14 (from Debian's colord-data), six
// neutral greys and smooth spectra invented from a fixed random sequence.
// Built with the project (target make-swatchel-spectra) and run by hand:
//   build/tools/make-swatchel-spectra /usr/share/colord/ref/CIE-TCS.sp Resources/text
#include <Quartzel.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Spectrum = std::array<double, 36>;

// The 14 samples of a colord spectral file, at 380-730 nm in 10 nm steps.
std::vector<Spectrum> testColourSamples(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::vector<Spectrum> samples;
    bool data = false;
    while (std::getline(file, line)) {
        // BEGIN_DATA is also the start of BEGIN_DATA_FORMAT, so the second test is needed to keep
        // the format block from counting as data.
        if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0) {
            data = true;
            continue;
        }
        if (!data || line.rfind("END_DATA", 0) == 0 || line.rfind("TCS", 0) != 0)
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        // Reads numbers up to the first word that is not one. The extra parentheses keep the
        // compiler from taking the line for a function declaration.
        std::vector<double> values((std::istream_iterator<double>(words)), std::istream_iterator<double>());
        // Rows with fewer than 95 values are passed over, as are samples after the fourteenth.
        if (values.size() < 95 || samples.size() >= 14)
            continue;
        Spectrum s{};
        // Every second value turns 5 nm steps into 10 nm steps: b = 0 takes index 4 (380 nm), b =
        // 35 takes index 74 (730 nm).
        for (size_t b = 0; b < 36; ++b)
            s[b] = values[4 + 2 * b]; // 360 nm + 5 nm steps: 380 nm is the fifth value
        samples.push_back(s);
    }
    return samples;
}

Spectrum grey(double reflectance)
{
    Spectrum s{};
    s.fill(reflectance);
    return s;
}

// Builds a smooth spectrum from a flat base and one to three bell-shaped bands. Each call advances
// the shared generator, so the spectra depend on the order of the calls.
Spectrum invented(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // A draw of 0.7 gives int(2.1) = 2 and so three bands; the remainder keeps the count at three
    // even if the product were to round up to 3.0.
    const int bands = 1 + int(unit(random) * 3.0) % 3;
    const double base = 0.04 + 0.25 * unit(random);
    Spectrum s{};
    s.fill(base);
    for (int k = 0; k < bands; ++k) {
        const double centre = 400 + 320 * unit(random), width = 30 + 70 * unit(random);
        // Heights run from 0.25 to 0.85. About one band in four is a dip instead, 0.4 times as
        // deep: between -0.1 and -0.34.
        const double height = (0.25 + 0.6 * unit(random)) * (unit(random) < 0.25 ? -0.4 : 1.0);
        for (size_t b = 0; b < 36; ++b) {
            const double d = (380 + 10.0 * double(b) - centre) / width;
            // At one width from the centre the band still has about 0.61 of its height.
            s[b] += height * std::exp(-0.5 * d * d);
        }
    }
    // Bands can overlap or dip below zero, so the sum is cut to a plausible reflectance: 0.29 +
    // 0.85 = 1.14 becomes 0.9.
    for (double& v : s)
        v = std::clamp(v, 0.04, 0.9);
    return s;
}

// One status runs through all the library calls and is judged before the document is written out.
// The clean-up at the end runs on success and failure alike, so there is no early return.
bool writeDocument(const std::vector<Spectrum>& spectra, const std::string& path, const char* note)
{
    KZRStatus status = KZR_SUCCESS;
    QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    std::vector<QuvColorRef> colors;
    QuvUniStringRef locationName = QuvUniStringCreate("Location");
    for (const Spectrum& s : spectra) {
        QuvColorRef color = QuvColorCreate(s.data(), 36, kQuvColorSpace_Spectral, nullptr, &status);
        QuvNameValueMapRef location = QuvNameValueMapCreate(&status);
        // Each colour gets the same location, so a patch's place in the chart follows from its
        // order in the list alone.
        for (const auto& entry : {std::pair<const char*, const char*>{"Column", "0"}, {"Page", "1"}, {"Row", "0"}}) {
            QuvUniStringRef name = QuvUniStringCreate(entry.first), value = QuvUniStringCreate(entry.second);
            QuvNameValueMapAddValue(location, name, value, &status);
            QuvUniStringRelease(name);
            QuvUniStringRelease(value);
        }
        QuvColorAddUserMap(color, locationName, location, &status);
        QuvNameValueMapRelease(location);
        // The references are kept until the colours have been added and the document written; they
        // are released below.
        colors.push_back(color);
    }
    QuvNameValueMapRef attributes = QuvNameValueMapCreate(&status);
    QuvUniStringRef key = QuvUniStringCreate("Note"), text = QuvUniStringCreate(note);
    QuvNameValueMapAddValue(attributes, key, text, &status);
    QuvCxf3AddCustomAttributes(stream, attributes, &status);
    QuvUniStringRef group = QuvUniStringCreate("Measurement");
    QuvUniStringRef message = nullptr;
    QuvCxf3AddColors(stream, group, colors.data(), int(colors.size()), nullptr, &message, &status);
    char* document = nullptr;
    int length = 0;
    if (status == KZR_SUCCESS)
        QuvCxf3WriteStream(stream, &document, &length, &status);
    bool ok = status == KZR_SUCCESS && document;
    if (ok) {
        std::ofstream out(path, std::ios::binary);
        out.write(document, length);
        // The stream state also covers a file that could not be opened.
        ok = bool(out);
    }
    if (document)
        QuvUniCStringRelease(document);
    for (QuvColorRef color : colors)
        QuvColorRelease(color);
    for (QuvUniStringRef s : {locationName, key, text, group, message})
        QuvUniStringRelease(s);
    QuvNameValueMapRelease(attributes);
    QuvCxf3CloseStream(stream, &status);
    return ok;
}

}

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CIE-TCS.sp output-folder\n", argv[0]);
        return 1;
    }
    const std::vector<Spectrum> tcs = testColourSamples(argv[1]);
    // The count must be exact: 14 samples, 4 invented spectra and 6 greys make the 24 patches, and
    // the greys fill the last row of six only then.
    if (tcs.size() != 14) {
        std::fprintf(stderr, "%s holds %zu test colour samples, not 14\n", argv[1], tcs.size());
        return 1;
    }
    const double greys[6] = {0.88, 0.58, 0.36, 0.2, 0.11, 0.06};
    // The fixed seed starts one sequence for both charts: its first four spectra go into the small
    // chart, the next 116 into the large one. An extra draw in between would change all later
    // patches.
    std::mt19937 random(20240501);
    // 24 patches: three rows of colours (14 samples, 4 invented), a row of greys.
    std::vector<Spectrum> chart24(tcs.begin(), tcs.end());
    for (int i = 0; i < 4; ++i)
        chart24.push_back(invented(random));
    for (double g : greys)
        chart24.push_back(grey(g));
    // 140 patches: the 24, then 116 invented spectra.
    std::vector<Spectrum> chartSG = chart24;
    while (chartSG.size() < 140)
        chartSG.push_back(invented(random));
    const std::string folder = argv[2];
    const char* note = "Synthetic data, not a measured chart: CIE test colour samples 1-14, six neutral greys and "
                       "invented smooth spectra.";
    // The second document is not attempted when the first one fails.
    if (!writeDocument(chart24, folder + "/swatchel24_spectral.cxf", note)
        || !writeDocument(chartSG, folder + "/swatchelSG_spectral.cxf", note)) {
        std::fprintf(stderr, "cannot write the documents\n");
        return 1;
    }
    return 0;
}
