/*
 * Parses CxF3 text in one forward pass and builds a Document from it. The parse collects objects
 * as raw values, because the colour specifications that give them their sampling and kind come
 * later in the text; buildSamples turns them into engine colours once the whole text has parsed.
 * Malformed XML and unreadable numbers throw with their position, while a colour the engine cannot
 * take is skipped and its reason recorded. The read methods share one stream cursor: each starts
 * on an element's start tag and must leave the cursor on its end tag. A second entry point reads
 * just the version stamp near the start.
 */
#include "CxfReader.h"

#include "CxfColorElements.h"
#include "CxfFailure.h"
#include "CxfNumbers.h"
#include "Objects/TextEncoding.h"

#include <XmlLimits.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quartzel::Cxf3 {
namespace {

// Points stands for a CustomSpectrum, which carries a wavelength for each value; the other spectra
// get their sampling from StartWL and the ColorSpecification.
enum class SpectrumKind { None, Reflectance, Transmittance, Emissive, Points };

// A colour value as read, turned into an engine colour once the colour
// colorSpecs (which follow the objects) are known.
struct RawValue {
    // Null for spectra. colorOf follows the pointer without a check once the spectral case has
    // been handled, so a value of any other colour space must have it set.
    const ColorElement* element = nullptr;
    SpectrumKind spectrum = SpectrumKind::None;
    QuvColorSpace colorSpace = kQuvColorSpace_None;
    std::string specificationId;
    std::vector<double> coordinates;
    std::optional<double> startWavelength;
    std::vector<double> wavelengths;
    std::vector<std::string> inkNames;
    bool emissiveElement = false;
    // Why the engine cannot take the value, when it cannot.
    std::string unusable;
};

struct RawObject {
    std::string type;
    std::string name;
    std::string id;
    std::string creationDate;
    std::vector<RawValue> measured;
    std::vector<RawValue> device;
    // A list and not a map, so collections that share a name are all kept, in document order.
    std::vector<std::pair<std::string, NameValueMapPtr>> tagCollections;
};

// Private data nests a few levels; deeper text is refused, so that nothing
// that walks the tree recurses without bound.
constexpr int MaximumPrivateDepth = 32;
// Spectral points are read onto at most this many 10 nm bands.
constexpr double MaximumResampledBands = 10000;
// Sampling of a WavelengthRange, in whole nanometres.
constexpr double LongestWavelength = 100000;

// The sampling of spectral points, when they are evenly spaced.
std::optional<SpectralRange> samplingOfPoints(const std::vector<double>& points)
{
    // Needs at least one point. A single point gets the default interval. Otherwise the first gap
    // sets the interval, and each point is compared with start + interval * i and not with its
    // neighbour, so small deviations cannot add up. 400, 410, 420 gives start 400 and interval 10;
    // 400, 410, 430 gives nothing, since 420 was expected. Descending points fail the test for a
    // positive interval and go on to resampling, which sorts them.
    SpectralRange range{points.front(), DefaultSpectralInterval};
    if (points.size() > 1)
        range.interval = points[1] - points[0];
    for (size_t i = 1; i < points.size(); ++i) {
        if (!(range.interval > 0) || std::abs(points[i] - (range.start + range.interval * double(i))) > 1e-6)
            return std::nullopt;
    }
    return range;
}

// Unevenly spaced points read linearly onto the engine's 10 nm bands that lie
// within the measured range; the reason in `why` when that cannot be done.
std::optional<std::pair<SpectralRange, std::vector<double>>> resampledPoints(const std::vector<double>& wavelengths,
                                                                             const std::vector<double>& values,
                                                                             std::string& why)
{
    std::vector<std::pair<double, double>> points;
    for (size_t i = 0; i < wavelengths.size() && i < values.size(); ++i)
        points.emplace_back(wavelengths[i], values[i]);
    std::sort(points.begin(), points.end());
    // Two points at one wavelength would make x1 - x0 zero in the interpolation below. Sorting has
    // put them side by side, so comparing neighbours finds them.
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i].first == points[i - 1].first) {
            why = "CustomSpectrum with two values for " + formatNumber(points[i].first) + " nm";
            return std::nullopt;
        }
    }
    const double step = DefaultSpectralInterval;
    // Bands are counted in steps from DefaultSpectralStart and may be negative. With a step of 10,
    // points from 5 to 32 nm past that start give ceil(0.5) = 1 and floor(3.2) = 3, so bands 1 to
    // 3, all inside the measured range.
    const double firstBand = std::ceil((points.front().first - DefaultSpectralStart) / step);
    const double lastBand = std::floor((points.back().first - DefaultSpectralStart) / step);
    // The negated comparison also refuses NaN. A difference of 9999 is the largest that passes,
    // which makes 10000 bands with both ends counted.
    if (!(lastBand >= firstBand) || lastBand - firstBand >= MaximumResampledBands) {
        why = "CustomSpectrum that covers no 10 nm band, or too many";
        return std::nullopt;
    }
    const SpectralRange range{DefaultSpectralStart + firstBand * step, step};
    std::vector<double> resampled;
    // Bands and points both ascend, so next just moves forward and the points are walked once for
    // all bands.
    size_t next = 0;
    for (double band = firstBand; band <= lastBand; ++band) {
        const double wavelength = DefaultSpectralStart + band * step;
        while (next + 1 < points.size() && points[next + 1].first < wavelength)
            ++next;
        const auto& [x0, y0] = points[next];
        // Takes a point's own value when the band does not lie beyond it, and keeps points[next +
        // 1] below from being read past the end.
        if (next + 1 == points.size() || x0 >= wavelength) {
            resampled.push_back(y0);
            continue;
        }
        const auto& [x1, y1] = points[next + 1];
        // Linear between the two neighbours: with 0.2 at 403 nm and 0.4 at 413 nm, the band at 410
        // nm gets 0.2 + 0.2 * 7 / 10 = 0.34.
        resampled.push_back(y0 + (y1 - y0) * (wavelength - x0) / (x1 - x0));
    }
    return std::make_pair(range, std::move(resampled));
}

// A WavelengthRange the engine can use: whole nanometres, a positive step.
std::optional<WavelengthRange> wholeWavelengthRange(double start, double increment)
{
    // The limits are tested before the conversion to int, so both values fit. 380 with 10 passes;
    // 380.5 with 10, or an increment of 0, does not. NaN fails too, as it is not equal to its own
    // floor.
    const bool whole = std::floor(start) == start && std::floor(increment) == increment;
    if (!whole || start < 0 || start > LongestWavelength || increment < 1 || increment > LongestWavelength)
        return std::nullopt;
    return WavelengthRange{int(start), int(increment)};
}

class DocumentReader {
public:
    // The text is borrowed, not copied: the caller's buffer must outlive the reader. The cast to
    // int relies on checkLimits having refused longer text.
    DocumentReader(const char* utf8, size_t length)
        : text_(QByteArray::fromRawData(utf8, static_cast<int>(length))), xml_(text_)
    {
    }

    Document read();
    VersionStamp readStamp();

private:
    // Reads the start tag the cursor is on, so it has to be called before anything moves the
    // cursor. A missing attribute gives an empty string.
    std::string attribute(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString().toStdString(); }
    // Leaves the cursor on the element's end tag and leaves out the text of child elements. An XML
    // error is not thrown here but by the next checkXml.
    std::string elementText() { return xml_.readElementText(QXmlStreamReader::SkipChildElements).toStdString(); }
    // Compares with the namespace the root was found in, so a document without any namespace is
    // read by the same code.
    bool isCore() const { return xml_.namespaceUri() == coreNamespace_; }
    bool isCore(const char* name) const { return isCore() && xml_.name() == QLatin1String(name); }
    double number(QStringRef text);
    double elementNumber();
    [[noreturn]] void fail(KZRStatus status, const std::string& what) const;
    void checkXml() const;

    void openRoot();
    void readFileInformation(std::string* creator);
    void readResources();
    void readObjects();
    RawObject readObject();
    void readValues(RawObject& object, bool device);
    void readValue(const ColorElement& element, RawValue& value);
    void readSpectrum(SpectrumKind kind, RawValue& value);
    void readCustomSpectrum(RawValue& value);
    std::pair<std::string, std::optional<double>> readComponent(ElementLayout layout);
    std::pair<std::string, std::optional<double>> readSpotColor();
    void readRgb(RawValue& value);
    void readCmykPlusN(RawValue& value);
    NameValueMapPtr readTags();
    void readSpecifications();
    void readSpecification(ColorSpecification& colorSpec);
    void readMeasurementSpec(ColorSpecification& colorSpec);
    void readGeometry(Geometry& geometry);
    void readDevice(ColorSpecification& colorSpec);
    void readCustomResources();
    void readPrivateData();
    PrivateNode readPrivateNode(int depth);

    void buildSamples();
    ColorPtr colorOf(const RawValue& value, std::string& why) const;
    ColorPtr spectralColorOf(const RawValue& value, const ColorSpecification* colorSpec, std::string& why) const;
    void addObject(const RawObject& object);
    void addSample(const RawObject& object, const std::string& group, std::vector<const RawValue*> values, int part);

    // Must stay declared before xml_, which is constructed from it.
    QByteArray text_;
    QXmlStreamReader xml_;
    QString coreNamespace_;
    Document document_;
    std::vector<RawObject> objects_;
};

void DocumentReader::fail(KZRStatus status, const std::string& what) const
{
    failWithMessage(status, "line " + std::to_string(xml_.lineNumber()) + ", column "
                                + std::to_string(xml_.columnNumber()) + ": " + what);
}

// readNextStartElement returns false at the end of the parent and after an XML error alike, so a
// loop over it cannot tell the two apart. This check after the loop does. Where a loop lacks it,
// the error still ends the outer loops, and a check further up throws.
void DocumentReader::checkXml() const
{
    if (xml_.hasError())
        fail(KZR_FILE_PARSE_ERROR, xml_.errorString().toStdString());
}

double DocumentReader::number(QStringRef text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        fail(KZR_FILE_PARSE_ERROR, "'" + text.toString().toStdString() + "' is no number");
    return *value;
}

double DocumentReader::elementNumber()
{
    // The string has to be a local variable, because the QStringRef below points into it. Checking
    // the XML first reports broken markup as such and not as a bad number.
    const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
    checkXml();
    return number(QStringRef(&text));
}

void DocumentReader::openRoot()
{
    // An XML error comes first; text that is well formed so far but has no element gets the format
    // status instead.
    if (!xml_.readNextStartElement()) {
        checkXml();
        fail(KZR_INVALID_FILE_FORMAT, "the text holds no XML element");
    }
    const bool cxf = xml_.name() == QLatin1String("CxF")
                     && (xml_.namespaceUri() == QLatin1String(CoreNamespace) || xml_.namespaceUri().isEmpty());
    if (!cxf)
        fail(KZR_INVALID_FILE_FORMAT, "not a CxF3 document (root element '" + xml_.qualifiedName().toString().toStdString() + "')");
    coreNamespace_ = xml_.namespaceUri().toString();
}

// For one use per reader, since the document is moved out at the end.
Document DocumentReader::read()
{
    openRoot();
    while (xml_.readNextStartElement()) {
        if (isCore("FileInformation"))
            readFileInformation(nullptr);
        else if (isCore("Resources"))
            readResources();
        else if (isCore("CustomResources"))
            readCustomResources();
        else
            xml_.skipCurrentElement();
    }
    checkXml();
    // Reads on past the end of the root element, so that broken text after it is reported too.
    // atEnd also turns true on an error, which the check below then throws.
    while (!xml_.atEnd())
        xml_.readNext();
    checkXml();
    buildSamples();
    return std::move(document_);
}

VersionStamp DocumentReader::readStamp()
{
    openRoot();
    VersionStamp stamp;
    // Looks at the first child of the root alone. When that is not FileInformation the stamp stays
    // empty, and whatever follows is neither read nor checked.
    if (xml_.readNextStartElement() && isCore("FileInformation")) {
        readFileInformation(&stamp.creator);
        stamp.application = document_.info.tag(ApplicationTag);
        stamp.version = document_.info.tag(ApplicationVersionTag);
    }
    checkXml();
    return stamp;
}

void DocumentReader::readFileInformation(std::string* creator)
{
    FileInformation& info = document_.info;
    while (xml_.readNextStartElement()) {
        if (isCore("Creator")) {
            // Read even when creator is null, as it is for read(), because this call is what moves
            // the cursor past the element.
            const std::string text = elementText();
            if (creator)
                *creator = text;
        } else if (isCore("CreationDate")) {
            info.creationDate = elementText();
        } else if (isCore("Description")) {
            info.description = elementText();
        } else if (isCore("Comment")) {
            info.comment = elementText();
        } else if (isCore("Tag")) {
            info.setTag(attribute("Name"), attribute("Value"));
            // The attributes have been read, but the cursor is still on the start tag. Without
            // this skip the next readNextStartElement would meet the end of the Tag, return false
            // and end the loop early.
            xml_.skipCurrentElement();
        } else {
            xml_.skipCurrentElement();
        }
    }
    checkXml();
}

void DocumentReader::readResources()
{
    while (xml_.readNextStartElement()) {
        if (isCore("ObjectCollection"))
            readObjects();
        else if (isCore("ColorSpecificationCollection"))
            readSpecifications();
        else
            xml_.skipCurrentElement();
    }
}

void DocumentReader::readObjects()
{
    while (xml_.readNextStartElement()) {
        if (isCore("Object"))
            objects_.push_back(readObject());
        else
            xml_.skipCurrentElement();
    }
}

RawObject DocumentReader::readObject()
{
    RawObject object;
    // The attributes are taken before the loop, which moves the cursor away from the Object tag.
    object.type = attribute("ObjectType");
    object.name = attribute("Name");
    object.id = attribute("Id");
    while (xml_.readNextStartElement()) {
        if (isCore("CreationDate")) {
            object.creationDate = elementText();
        } else if (isCore("ColorValues")) {
            readValues(object, false);
        } else if (isCore("DeviceColorValues")) {
            readValues(object, true);
        } else if (isCore("TagCollection")) {
            // Taken before readTags, which moves the cursor to the end of the collection.
            const std::string name = attribute("Name");
            object.tagCollections.emplace_back(name, readTags());
        } else {
            xml_.skipCurrentElement();
        }
    }
    checkXml();
    return object;
}

void DocumentReader::readValues(RawObject& object, bool device)
{
    std::vector<RawValue>& values = device ? object.device : object.measured;
    while (xml_.readNextStartElement()) {
        RawValue value;
        // Read for whatever element this is, since the branches below move the cursor off its
        // start tag.
        value.specificationId = attribute("ColorSpecification");
        const QStringRef name = xml_.name();
        if (!isCore()) {
            xml_.skipCurrentElement();
        } else if (name == QLatin1String("ReflectanceSpectrum")) {
            readSpectrum(SpectrumKind::Reflectance, value);
        } else if (name == QLatin1String("TransmittanceSpectrum")) {
            readSpectrum(SpectrumKind::Transmittance, value);
        } else if (name == QLatin1String("EmissiveSpectrum")) {
            readSpectrum(SpectrumKind::Emissive, value);
        } else if (name == QLatin1String("CustomSpectrum")) {
            readCustomSpectrum(value);
        } else if (const ColorElement* element = elementForName(name.toString().toStdString(), attribute("Name"))) {
            // Has to come before readValue: name refers to the reader's own data and does not
            // outlast the next step of the cursor.
            value.emissiveElement = element->emissiveElement && name == QLatin1String(element->emissiveElement);
            readValue(*element, value);
        } else {
            xml_.skipCurrentElement(); // no engine colour space for it
        }
        // Unknown elements leave both fields as they were and are dropped without a trace. A value
        // with a reason in unusable is kept, so that the reason reaches skippedColors.
        if (value.colorSpace != kQuvColorSpace_None || !value.unusable.empty())
            values.push_back(std::move(value));
    }
    checkXml();
}

void DocumentReader::readSpectrum(SpectrumKind kind, RawValue& value)
{
    // Converted before the element's text is read, as the reference points into the attributes of
    // the current tag.
    const QStringRef start = xml_.attributes().value(QLatin1String("StartWL"));
    if (!start.isEmpty())
        value.startWavelength = number(start);
    const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
    checkXml();
    std::optional<std::vector<double>> values = parseNumberList(QStringRef(&text));
    if (!values)
        fail(KZR_FILE_PARSE_ERROR, "spectrum without values or with a value that is no number");
    value.coordinates = std::move(*values);
    // The sampling stays open here: the ColorSpecification that may hold the WavelengthRange has
    // not been read yet, so spectralColorOf settles it.
    value.spectrum = kind;
    value.colorSpace = kQuvColorSpace_Spectral;
}

void DocumentReader::readCustomSpectrum(RawValue& value)
{
    while (xml_.readNextStartElement()) {
        if (!isCore("SpectralPoint")) {
            xml_.skipCurrentElement();
            continue;
        }
        // Each point adds one wavelength and one value, so the lists have equal length. WL is read
        // first because elementNumber moves the cursor off the tag.
        value.wavelengths.push_back(number(xml_.attributes().value(QLatin1String("WL"))));
        value.coordinates.push_back(elementNumber());
    }
    checkXml();
    // Refusing an empty list here also upholds what samplingOfPoints needs, which reads the first
    // wavelength unchecked.
    if (value.coordinates.empty())
        fail(KZR_FILE_PARSE_ERROR, "CustomSpectrum without spectral points");
    value.spectrum = SpectrumKind::Points;
    value.colorSpace = kQuvColorSpace_Spectral;
}

void DocumentReader::readValue(const ColorElement& element, RawValue& value)
{
    value.element = &element;
    switch (element.layout) {
    case ElementLayout::RGB:
        return readRgb(value);
    case ElementLayout::CMYKPlusN:
        return readCmykPlusN(value);
    case ElementLayout::Components:
    case ElementLayout::CustomColorSpace:
    case ElementLayout::ColorCustom:
        break;
    }
    // One slot per component, parallel to element.components, so the children may come in any
    // order. An unknown child matches no slot and is ignored; when one component appears twice,
    // the later amount stays.
    std::vector<std::optional<double>> found(element.components.size());
    while (xml_.readNextStartElement()) {
        const auto [key, amount] = readComponent(element.layout);
        for (size_t i = 0; i < element.components.size(); ++i) {
            if (amount && key == element.components[i])
                found[i] = amount;
        }
    }
    checkXml();
    value.coordinates.assign(element.components.size(), 0.0);
    for (size_t i = 0; i < found.size(); ++i) {
        if (!found[i])
            fail(KZR_FILE_PARSE_ERROR, std::string(element.element) + " lacks " + element.components[i]);
        // element.coordinates[i] is the place of component i in the engine's order. If it is 2 for
        // the first component, that amount goes to coordinates[2]. The indices must lie below the
        // number of components.
        value.coordinates[size_t(element.coordinates[i])] = *found[i];
    }
    value.colorSpace = element.colorSpace;
}

// One coordinate of a value: a child named after it, a Value with its Label,
// or a SpotColor with its Name and Percentage.
std::pair<std::string, std::optional<double>> DocumentReader::readComponent(ElementLayout layout)
{
    // Each path consumes the whole child. An empty result has no amount, which is what makes
    // readValue pass over it.
    if (!isCore()) {
        xml_.skipCurrentElement();
        return {};
    }
    // The order inside the braces matters: a braced list is evaluated from left to right, so the
    // name is copied before elementNumber moves the cursor.
    if (layout == ElementLayout::Components)
        return {xml_.name().toString().toStdString(), elementNumber()};
    if (layout == ElementLayout::CustomColorSpace && isCore("Value")) {
        // Read ahead of elementNumber, which leaves the start tag and with it the attribute.
        std::string label = attribute("Label");
        return {std::move(label), elementNumber()};
    }
    if (layout == ElementLayout::ColorCustom && isCore("SpotColor"))
        return readSpotColor();
    xml_.skipCurrentElement();
    return {};
}

std::pair<std::string, std::optional<double>> DocumentReader::readSpotColor()
{
    std::pair<std::string, std::optional<double>> spot;
    while (xml_.readNextStartElement()) {
        if (isCore("Name"))
            spot.first = elementText();
        else if (isCore("Percentage"))
            spot.second = elementNumber();
        else
            xml_.skipCurrentElement();
    }
    checkXml();
    // Callers count on the amount being there, and readCmykPlusN dereferences it unchecked. A
    // missing Name is accepted and gives an empty ink name.
    if (!spot.second)
        fail(KZR_FILE_PARSE_ERROR, "SpotColor without Percentage");
    return spot;
}

void DocumentReader::readRgb(RawValue& value)
{
    std::optional<double> channels[3];
    // Holds when the element has no MaxRange. Scaling waits until after the loop, since MaxRange
    // may come after the channels.
    double maxRange = 255.0;
    while (xml_.readNextStartElement()) {
        if (isCore("MaxRange"))
            maxRange = elementNumber();
        else if (isCore("R"))
            channels[0] = elementNumber();
        else if (isCore("G"))
            channels[1] = elementNumber();
        else if (isCore("B"))
            channels[2] = elementNumber();
        else
            xml_.skipCurrentElement();
    }
    checkXml();
    if (!(maxRange > 0.0))
        fail(KZR_FILE_PARSE_ERROR, "ColorRGB with a MaxRange that is not positive");
    // A MaxRange of k * 255 stores k steps per unit: divide by k so that the
    // written fraction reads back exactly.
    const double steps = maxRange / 255.0;
    // With MaxRange 65535 there are 257 steps per unit, so 32896 reads as exactly 128. With
    // MaxRange 1 the quotient is no whole number, and 0.5 becomes 0.5 * 255 / 1 = 127.5.
    const bool wholeSteps = std::floor(steps) == steps;
    for (int i = 0; i < 3; ++i) {
        if (!channels[i])
            fail(KZR_FILE_PARSE_ERROR, std::string(value.element->element) + " lacks " + "RGB"[i]);
        value.coordinates.push_back(wholeSteps ? *channels[i] / steps : *channels[i] * 255.0 / maxRange);
    }
    value.colorSpace = kQuvColorSpace_RGB;
}

void DocumentReader::readCmykPlusN(RawValue& value)
{
    // Fixes the order of the first four coordinates, whatever order the document has. Process inks
    // are required; spot colours follow in document order, with inkNames kept parallel to them.
    static const char* const inks[] = {"Cyan", "Magenta", "Yellow", "Black"};
    std::optional<double> process[4];
    std::vector<double> extra;
    while (xml_.readNextStartElement()) {
        bool known = false;
        for (int i = 0; i < 4; ++i) {
            if (isCore(inks[i])) {
                process[i] = elementNumber();
                known = true;
            }
        }
        if (known)
            continue;
        if (!isCore("SpotColor")) {
            xml_.skipCurrentElement();
            continue;
        }
        auto [name, amount] = readSpotColor();
        value.inkNames.push_back(std::move(name));
        extra.push_back(*amount);
    }
    checkXml();
    for (int i = 0; i < 4; ++i) {
        if (!process[i])
            fail(KZR_FILE_PARSE_ERROR, std::string("ColorCMYKPlusN lacks ") + inks[i]);
        value.coordinates.push_back(*process[i]);
    }
    value.colorSpace = kQuvColorSpace_CMYK;
    // Too many spot colours do not stop the document. The value keeps a colour space and a reason,
    // and colorOf later turns that reason into a skipped colour.
    if (extra.size() > 4) {
        value.unusable = "ColorCMYKPlusN with " + std::to_string(extra.size())
                         + " spot colours (the engine takes up to 4)";
        return;
    }
    value.coordinates.insert(value.coordinates.end(), extra.begin(), extra.end());
    // One spot colour gives kQuvColorSpace_CMYK + 4 and four give kQuvColorSpace_CMYK + 7, so this
    // relies on the numbering of the QuvColorSpace constants.
    value.colorSpace = extra.empty() ? kQuvColorSpace_CMYK : kQuvColorSpace_CMYK + 3 + static_cast<int>(extra.size());
}

NameValueMapPtr DocumentReader::readTags()
{
    NameValueMapPtr tags = NameValueMap::create();
    while (xml_.readNextStartElement()) {
        if (isCore("Tag"))
            tags->set(attribute("Name"), attribute("Value"));
        // Runs for a Tag as well, whose attributes have been read but whose end has not been
        // reached.
        xml_.skipCurrentElement();
    }
    checkXml();
    return tags;
}

void DocumentReader::readSpecifications()
{
    while (xml_.readNextStartElement()) {
        if (isCore("ColorSpecification"))
            readSpecification(document_.specificationNamed(attribute("Id")));
        else
            xml_.skipCurrentElement();
    }
}

void DocumentReader::readSpecification(ColorSpecification& colorSpec)
{
    while (xml_.readNextStartElement()) {
        if (isCore("TristimulusSpec")) {
            // Collected in a local and assigned whole, so a second TristimulusSpec replaces the
            // first and does not mix with its fields.
            TristimulusSpec tristimulus;
            while (xml_.readNextStartElement()) {
                if (isCore("Illuminant"))
                    tristimulus.illuminant = elementText();
                else if (isCore("CustomIlluminant"))
                    tristimulus.illuminant = "Custom", xml_.skipCurrentElement();
                else if (isCore("Observer"))
                    tristimulus.observer = elementText();
                else if (isCore("Method"))
                    tristimulus.method = elementText();
                else
                    xml_.skipCurrentElement();
            }
            colorSpec.tristimulus = tristimulus;
        } else if (isCore("MeasurementSpec")) {
            readMeasurementSpec(colorSpec);
        } else {
            xml_.skipCurrentElement();
        }
    }
    checkXml();
}

void DocumentReader::readMeasurementSpec(ColorSpecification& colorSpec)
{
    while (xml_.readNextStartElement()) {
        if (isCore("MeasurementType")) {
            colorSpec.kind = measurementKindOfText(elementText());
        } else if (isCore("GeometryChoice")) {
            readGeometry(colorSpec.geometry);
        } else if (isCore("WavelengthRange")) {
            const std::optional<double> start = parseNumber(xml_.attributes().value(QLatin1String("StartWL")));
            const std::optional<double> increment = parseNumber(xml_.attributes().value(QLatin1String("Increment")));
            // Both are cleared so that a later WavelengthRange fully replaces an earlier one, and
            // at most one of them is set afterwards.
            colorSpec.wavelengthRange.reset();
            colorSpec.unusableWavelengthRange.clear();
            // If either attribute is missing or does not read as a number, both fields stay empty
            // and the spectra fall back to other sampling. Numbers that read but cannot be used,
            // such as StartWL=380.5, are kept as text instead, and spectralColorOf then refuses
            // the spectra and does not guess a sampling.
            if (start && increment) {
                colorSpec.wavelengthRange = wholeWavelengthRange(*start, *increment);
                if (!colorSpec.wavelengthRange)
                    colorSpec.unusableWavelengthRange = "StartWL=" + formatNumber(*start)
                                                        + " Increment=" + formatNumber(*increment);
            }
            xml_.skipCurrentElement();
        } else if (isCore("LuminanceUnitsType")) {
            colorSpec.luminanceUnits = elementText();
        } else if (isCore("CalibrationStandard")) {
            colorSpec.calibrationStandard = elementText();
        } else if (isCore("Device")) {
            readDevice(colorSpec);
        } else {
            xml_.skipCurrentElement();
        }
    }
    checkXml();
}

void DocumentReader::readGeometry(Geometry& geometry)
{
    while (xml_.readNextStartElement()) {
        const std::string element = xml_.name().toString().toStdString();
        if (!isCore() || element == "MultiAngle") {
            xml_.skipCurrentElement();
            continue;
        }
        // The element's name is itself the choice of geometry. SingleAngle is read field by field,
        // other choices as plain text, and MultiAngle is passed over above. When several are
        // present, the last one sets the name.
        geometry.element = element;
        if (element != "SingleAngle") {
            geometry.text = elementText();
            continue;
        }
        while (xml_.readNextStartElement()) {
            if (isCore("SingleAngleConfiguration"))
                geometry.configuration = elementText();
            else if (isCore("IlluminationAngle"))
                geometry.illuminationAngle = elementNumber();
            else if (isCore("MeasurementAngle"))
                geometry.measurementAngle = elementNumber();
            else
                xml_.skipCurrentElement();
        }
    }
    checkXml();
}

void DocumentReader::readDevice(ColorSpecification& colorSpec)
{
    // Pairs each element name with the string it fills. The pointers lead into colorSpec, which
    // must not move while the loop runs.
    const std::pair<const char*, std::string*> fields[] = {
        {"Manufacturer", &colorSpec.manufacturer}, {"Model", &colorSpec.model},
        {"SerialNumber", &colorSpec.serialNumber}, {"DeviceClass", &colorSpec.deviceClass},
        {"DeviceFilter", &colorSpec.deviceFilter}, {"DeviceIllumination", &colorSpec.deviceIllumination},
    };
    while (xml_.readNextStartElement()) {
        const auto field = std::find_if(std::begin(fields), std::end(fields),
                                        [this](const auto& entry) { return isCore(entry.first); });
        if (field == std::end(fields))
            xml_.skipCurrentElement();
        else
            *field->second = elementText();
    }
    checkXml();
}

void DocumentReader::readCustomResources()
{
    while (xml_.readNextStartElement()) {
        // The private namespace is checked here, at the entrance; further inside, elements are
        // told apart by local name alone.
        if (xml_.namespaceUri() == QLatin1String(PrivateNamespace) && xml_.name() == QLatin1String("Quartzel"))
            readPrivateData();
        else
            xml_.skipCurrentElement();
    }
}

void DocumentReader::readPrivateData()
{
    while (xml_.readNextStartElement()) {
        if (xml_.name() == QLatin1String("ProfileParams")) {
            // The root of the stored tree counts as level 1, so 32 levels are accepted and the
            // 33rd is refused. A second ProfileParams element would replace the first.
            document_.profileParams = readPrivateNode(1);
            continue;
        }
        if (xml_.name() != QLatin1String("CustomAttributes")) {
            xml_.skipCurrentElement();
            continue;
        }
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("Attribute"))
                document_.attributes->set(attribute("Name"), attribute("Value"));
            xml_.skipCurrentElement();
        }
    }
    checkXml();
}

PrivateNode DocumentReader::readPrivateNode(int depth)
{
    if (depth > MaximumPrivateDepth)
        fail(KZR_FILE_PARSE_ERROR, "private data nested deeper than " + std::to_string(MaximumPrivateDepth) + " levels");
    PrivateNode node;
    node.element = xml_.name().toString().toStdString();
    // Copied while the cursor is still on the start tag, and under local names, so a prefix in the
    // document does not matter.
    for (const QXmlStreamAttribute& attribute : xml_.attributes())
        node.attributes.emplace_back(attribute.name().toString().toStdString(), attribute.value().toString().toStdString());
    // Steps token by token, as readNextStartElement would pass over the text between children. On
    // an XML error atEnd turns true, the loop ends and checkXml throws.
    while (!xml_.atEnd()) {
        xml_.readNext();
        // The call returns with the cursor on the child's end tag. An end tag met in this loop is
        // therefore the node's own, and the break below is right at every depth.
        if (xml_.isStartElement())
            node.children.push_back(readPrivateNode(depth + 1));
        else if (xml_.isCharacters() && !xml_.isWhitespace())
            node.text += xml_.text().toString().toStdString();
        else if (xml_.isEndElement())
            break;
    }
    checkXml();
    return node;
}

// Gives null and a reason in why when the value cannot become a colour, so one bad value does not
// stop the document. The Failure thrown by the engine's own checks is caught for this; other
// exceptions pass through.
ColorPtr DocumentReader::colorOf(const RawValue& value, std::string& why) const
{
    if (!value.unusable.empty()) {
        why = value.unusable;
        return nullptr;
    }
    const ColorSpecification* colorSpec = document_.findSpecification(value.specificationId);
    try {
        if (value.colorSpace == kQuvColorSpace_Spectral)
            return spectralColorOf(value, colorSpec, why);
        const bool emissiveSpecification = colorSpec && colorSpec->kind == MeasurementKind::Emissive;
        ColorPtr color = Color::create(value.colorSpace, value.coordinates);
        // An emissive ColorSpecification does not make device values emissive; for those, just an
        // element name that says so does.
        color->setEmissive(value.emissiveElement || (emissiveSpecification && !value.element->device));
        return color;
    } catch (const Failure& failure) {
        why = std::string(value.element ? value.element->element : "spectrum") + " the engine does not take (status "
              + std::to_string(failure.status) + ")";
        return nullptr;
    }
}

ColorPtr DocumentReader::spectralColorOf(const RawValue& value, const ColorSpecification* colorSpec,
                                         std::string& why) const
{
    const bool emissiveSpecification = colorSpec && colorSpec->kind == MeasurementKind::Emissive;
    ColorPtr color;
    // Points bring their own wavelengths, so a WavelengthRange of the specification is not
    // consulted for them. Even spacing keeps the values as they are; otherwise they are resampled,
    // and why is filled in if that fails.
    if (value.spectrum == SpectrumKind::Points) {
        if (const std::optional<SpectralRange> range = samplingOfPoints(value.wavelengths)) {
            color = Color::createSpectral(value.coordinates, *range);
        } else {
            auto resampled = resampledPoints(value.wavelengths, value.coordinates, why);
            if (!resampled)
                return nullptr;
            color = Color::createSpectral(std::move(resampled->second), resampled->first);
        }
        // CustomSpectrum does not say what was measured, so the specification decides. For the
        // named spectra below, the element decides.
        color->setEmissive(emissiveSpecification);
        return color;
    }
    if (colorSpec && !colorSpec->unusableWavelengthRange.empty()) {
        why = "spectrum of a WavelengthRange that is no whole number of nanometres (" + colorSpec->unusableWavelengthRange
              + ")";
        return nullptr;
    }
    // A spectrum that states no sampling takes the engine's default for its length.
    std::optional<SpectralRange> range;
    if (colorSpec && colorSpec->wavelengthRange)
        range = SpectralRange{double(colorSpec->wavelengthRange->start),
                              double(colorSpec->wavelengthRange->increment)};
    if (value.startWavelength) {
        // StartWL replaces the start and leaves the increment: a specification of 380 by 10 with
        // StartWL 400 gives 400 by 10. Without a specification range, the increment is that of a
        // default SpectralRange.
        range = range.value_or(SpectralRange{});
        range->start = *value.startWavelength;
    }
    color = range ? Color::createSpectral(value.coordinates, *range) : Color::create(value.colorSpace, value.coordinates);
    color->setEmissive(value.spectrum == SpectrumKind::Emissive);
    return color;
}

// Must not run before the whole text is read, because colorOf looks specifications up in the
// finished document. A ColorSpecification that comes ahead of its objects works as well.
void DocumentReader::buildSamples()
{
    for (const RawObject& object : objects_)
        addObject(object);
    objects_.clear();
}

// An object with device values and measurements, or with measurements of
// more than one ColorSpecification, becomes several samples: the device
// values (or the first colorSpec's values) stay in the object's group, the
// values of each further colorSpec go to the group "<type>_<colorSpec>".
void DocumentReader::addObject(const RawObject& object)
{
    // These pointers lead into object, which stays unchanged in objects_ until its samples are
    // built.
    std::vector<const RawValue*> main;
    std::vector<std::pair<std::string, std::vector<const RawValue*>>> further;
    for (const RawValue& value : object.device)
        main.push_back(&value);
    // With device values present the main id is a lone newline, which is no ordinary specification
    // id, so the measurements go to further groups. For type "Target", id "7" and measurements
    // under "M0" and "M2", the device values become sample "7" in "Target", M0 becomes "7_1" in
    // "Target_M0", and M2 becomes "7_2" in "Target_M2".
    const std::string mainSpecification = object.device.empty() && !object.measured.empty()
                                              ? object.measured.front().specificationId
                                              : std::string("\n");
    for (const RawValue& value : object.measured) {
        if (value.specificationId == mainSpecification) {
            main.push_back(&value);
            continue;
        }
        auto part = std::find_if(further.begin(), further.end(),
                                 [&](const auto& entry) { return entry.first == value.specificationId; });
        // insert may move the entries, so the iterator is taken anew from its result. New parts go
        // to the end and keep the order in which the specifications first appear.
        if (part == further.end())
            part = further.insert(further.end(), {value.specificationId, {}});
        part->second.push_back(&value);
    }
    document_.groupNamed(object.type);
    if (!main.empty())
        addSample(object, object.type, main, 0);
    // Part 0 is the main sample and keeps the object's id. The count rises for each further part,
    // even one that ends up without a usable colour, so the other ids do not depend on what was
    // skipped.
    int part = 1;
    for (const auto& [colorSpec, values] : further)
        addSample(object, object.type + "_" + colorSpec, values, part++);
}

void DocumentReader::addSample(const RawObject& object, const std::string& group,
                               std::vector<const RawValue*> values, int part)
{
    Sample sample;
    sample.id = part == 0 ? object.id : object.id + "_" + std::to_string(part);
    sample.name = object.name;
    sample.creationDate = object.creationDate;
    NameValueMapPtr location;
    for (const auto& [name, tags] : object.tagCollections) {
        // When several collections bear this name, the last one counts.
        if (name == LocationMapName)
            location = tags;
    }
    if (!location) {
        location = NameValueMap::create();
        // The number of samples already in the group plus one, so the first sample of a group gets
        // "1". It has to be computed before the sample is added.
        location->set("SampleID", std::to_string(document_.groupNamed(group).samples.size() + 1));
        location->set("SampleName", object.name);
    }
    for (const RawValue* value : values) {
        std::string why;
        ColorPtr color = colorOf(*value, why);
        if (!color) {
            // Just this value is left out; the loop goes on with the object's other values.
            document_.skippedColors.push_back("object '" + object.id + "' ('" + object.name + "'): " + why);
            continue;
        }
        for (const auto& [name, tags] : object.tagCollections)
            color->addUserMap(decodeUtf8(name), *tags);
        color->addUserMap(L"Location", *location);
        // A value that names no specification is filed under "Unknown", while colorOf above has
        // looked it up by the empty id it really has.
        const std::string colorSpec = value->specificationId.empty() ? "Unknown" : value->specificationId;
        document_.specificationNamed(colorSpec);
        sample.values.push_back(ColorValue{std::move(color), colorSpec});
        std::vector<std::string>& inkNames = document_.groupNamed(group).inkNames;
        // The first value with ink names settles them for the whole group; later samples do not
        // change them.
        if (inkNames.empty())
            inkNames = value->inkNames;
    }
    // An object whose values were all skipped leaves no sample, just its entries in skippedColors.
    if (!sample.values.empty())
        document_.addSample(group, std::move(sample));
}

}

namespace {

// Text nested or with attributes far beyond any CxF3 document is refused
// before the parser, which would take minutes over it.
void checkLimits(const char* utf8, size_t length)
{
    // DocumentReader holds the length as an int, so this must run before one is constructed.
    failUnless(length <= size_t(std::numeric_limits<int>::max()), KZR_FILE_DATA_ERROR);
    const std::string beyond = XmlLimits::check(utf8, length);
    if (!beyond.empty())
        failWithMessage(KZR_FILE_PARSE_ERROR, beyond);
}

}

Document readDocument(const char* utf8, size_t length)
{
    checkLimits(utf8, length);
    // The reader borrows utf8 for the length of this call and is gone before it returns.
    DocumentReader reader(utf8, length);
    return reader.read();
}

VersionStamp readVersionStamp(const char* utf8, size_t length)
{
    checkLimits(utf8, length);
    // The limits are checked over the whole text, although the stamp is read from its beginning.
    DocumentReader reader(utf8, length);
    return reader.readStamp();
}

}
