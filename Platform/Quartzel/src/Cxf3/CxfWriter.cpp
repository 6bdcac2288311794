/*
 * Turns a Document into indented CxF3 text with QXmlStreamWriter. A first pass over the samples
 * sums up, for each specification id, what the values naming it hold. Values and specifications
 * are both written from these sums: a ColorSpecification that leaves its kind or wavelength range
 * open takes them from its first measured value or its first spectrum. The writing then runs from
 * the top down, through file information, objects, specifications and private data, and the write
 * methods close the elements they open. A DocumentWriter serves a single write() call, as its
 * buffer and its sums are not reset.
 */
#include "CxfWriter.h"

#include "CxfColorElements.h"
#include "CxfNumbers.h"
#include "Objects/TextEncoding.h"

#include <QByteArray>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Quartzel::Cxf3 {
namespace {

// Callers pass names and texts as they are, because QXmlStreamWriter escapes markup characters in
// attributes and in character data.
QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Goes through formatNumber because QString::number would by default keep no more than six
// significant digits.
QString numberText(double value)
{
    return QString::fromStdString(formatNumber(value));
}

// The finite test is needed for infinity, which equals its own floor; NaN already fails the
// comparison.
bool isWhole(double value)
{
    return std::isfinite(value) && std::floor(value) == value;
}

// Values in these spaces depend on an illuminant and an observer, so a specification with such
// values gets a TristimulusSpec even if it carries none itself, unless it is emissive.
bool isColorimetric(QuvColorSpace colorSpace)
{
    switch (colorSpace) {
    case kQuvColorSpace_XYZ:
    case kQuvColorSpace_Lab:
    case kQuvColorSpace_Luv:
    case kQuvColorSpace_Yxy:
    case kQuvColorSpace_LCh:
        return true;
    default:
        return false;
    }
}

// What the values naming one ColorSpecification hold; fills in what the
// colorSpec leaves to be derived.
struct ValueSummary {
    // Stays false for a specification that is named by device values alone, which writeGeometry
    // then marks as not measured.
    bool measured = false;
    bool spectral = false;
    bool colorimetric = false;
    bool emissive = false; // of the first measured value
    // Taken from the first spectrum alone: if that one has a sampling CxF3 attributes cannot hold,
    // this stays empty even when later spectra would fit.
    std::optional<WavelengthRange> firstRange;
};

// The sampling as StartWL and Increment, or nothing when these whole numbers cannot express it.
// 380 by 10 gives {380, 10}; 380 by 3.5 fails on the interval and 410 by 10 on the start, which
// has to lie within 360 to 400.
std::optional<WavelengthRange> wavelengthRangeOf(const Color& spectrum)
{
    const SpectralRange& range = spectrum.spectralRange();
    if (!isWhole(range.start) || range.start < 360 || range.start > 400 || !isWhole(range.interval) || range.interval <= 0)
        return std::nullopt;
    return WavelengthRange{int(range.start), int(range.interval)};
}

// RGB as CxF3 integers: fractions are written in steps of 1/k with a
// MaxRange of k * 255 (xs:short allows k up to 128). Empty when no k holds
// the values exactly.
struct RgbEncoding {
    int steps = 1;
    std::array<double, 3> channels{};
};

// Tries the steps from small to large, so the smallest MaxRange that fits is used, with one k
// shared by the three channels. For 127.5, 0, 0 the step 1 fails, as 128 / 1 is not 127.5, and
// step 2 gives 255, 0, 0. The steps are products of twos and fives, so many short decimal
// fractions find one, while a third finds none. Needs three coordinates.
std::optional<RgbEncoding> encodeRgb(const std::vector<double>& rgb)
{
    for (int steps : {1, 2, 4, 5, 8, 10, 16, 20, 25, 32, 40, 50, 64, 100, 125, 128}) {
        RgbEncoding encoding;
        encoding.steps = steps;
        bool exact = true;
        for (size_t i = 0; i < 3; ++i) {
            encoding.channels[i] = std::round(rgb[i] * steps);
            // Dividing back must return the very same double, so that reading the text restores
            // the colour without loss. The limit is that of xs:short; at the largest step a full
            // channel is 255 * 128 = 32640 and still fits.
            exact = exact && encoding.channels[i] / steps == rgb[i] && std::abs(encoding.channels[i]) <= 32767;
        }
        if (exact)
            return encoding;
    }
    return std::nullopt;
}

// The element that a colour which is not spectral is written as. RGB without an exact integer
// encoding moves to an element of its own, so writeRgb gets just those colours that encodeRgb
// accepts.
const ColorElement* elementOf(const Color& color)
{
    if (color.colorSpace() == kQuvColorSpace_RGB && !encodeRgb(color.coordinates()))
        return &exactRgbElement();
    return elementForColorSpace(color.colorSpace());
}

// Separates DeviceColorValues from ColorValues, and keeps device values out of the summaries.
// Spectra are sorted out first because they have no entry by way of elementOf.
bool isDeviceValue(const Color& color)
{
    const ColorElement* element = color.isSpectral() ? nullptr : elementOf(color);
    return element && element->device;
}

class DocumentWriter {
public:
    // Holds the document by reference, so it has to outlive the writer.
    explicit DocumentWriter(const Document& document) : document_(document), xml_(&out_)
    {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
    }

    std::string write();

private:
    // Opens an element of the core namespace; the caller owes a matching writeEndElement. Private
    // elements call the stream writer directly with their own namespace.
    void start(const char* name) { xml_.writeStartElement(QLatin1String(CoreNamespace), QLatin1String(name)); }
    void textElement(const char* name, const QString& value)
    {
        xml_.writeTextElement(QLatin1String(CoreNamespace), QLatin1String(name), value);
    }
    void summarize();
    void writeFileInformation();
    void writeObjects();
    void writeObject(const ColorGroup& group, const Sample& sample, size_t position);
    void writeTagCollections(const Sample& sample, size_t position);
    void writeValue(const ColorGroup& group, const ColorValue& value);
    void writeSpectrum(const ColorValue& value);
    void writeComponents(const ColorElement& element, const Color& color);
    void writeRgb(const Color& color);
    void writeCmykPlusN(const ColorGroup& group, const Color& color);
    void writeSpecifications();
    void writeSpecification(const ColorSpecification& colorSpec);
    void writeMeasurementSpec(const ColorSpecification& colorSpec, const ValueSummary& summary);
    void writeGeometry(const ColorSpecification& colorSpec, const ValueSummary& summary);
    void writeDevice(const ColorSpecification& colorSpec);
    void writeCustomResources();
    void writePrivateNode(const PrivateNode& node);
    std::optional<WavelengthRange> rangeOf(const ColorSpecification& colorSpec) const;
    MeasurementKind kindOf(const ColorSpecification& colorSpec) const;

    const Document& document_;
    // Must stay declared before xml_: members are built in this order and destroyed in reverse,
    // and xml_ writes into this buffer.
    QByteArray out_;
    QXmlStreamWriter xml_;
    // Keyed by the ids the values name, which need not belong to a ColorSpecification of the
    // document.
    std::unordered_map<std::string, ValueSummary> summaries_;
};

std::string DocumentWriter::write()
{
    // Has to come first, since writeObjects already asks kindOf and rangeOf, and both look into
    // the summaries.
    summarize();
    xml_.writeStartDocument();
    // Called before an element is open, so the declaration lands on the CxF root and the core
    // elements below share the cc prefix.
    xml_.writeNamespace(QLatin1String(CoreNamespace), QStringLiteral("cc"));
    start("CxF");
    writeFileInformation();
    // A group exists in CxF3 only through its Objects (an ObjectCollection
    // holds one at least): a group without colours is not written, and
    // Resources only when it holds something, so that the text reads back
    // as the same document.
    const bool anyObject = std::any_of(document_.groups().begin(), document_.groups().end(),
                                       [](const ColorGroup& group) { return !group.samples.empty(); });
    // Specifications without objects are enough to open Resources, so a document whose colours
    // were all dropped keeps its measurement records.
    if (anyObject || !document_.colorSpecs().empty()) {
        start("Resources");
        writeObjects();
        writeSpecifications();
        xml_.writeEndElement();
    }
    writeCustomResources();
    xml_.writeEndElement();
    xml_.writeEndDocument();
    return out_.toStdString();
}

// Fills summaries_ in document order. The order matters, because the emissive flag comes from the
// first measured value and the range from the first spectrum of a specification.
void DocumentWriter::summarize()
{
    for (const ColorGroup& group : document_.groups()) {
        for (const Sample& sample : group.samples) {
            for (const ColorValue& value : sample.values) {
                // Creates the entry even when the value turns out to be a device value, which
                // leaves it with measured still false.
                ValueSummary& summary = summaries_[value.specificationId];
                const Color& color = *value.color;
                if (isDeviceValue(color))
                    continue;
                // Must be tested before measured is set below, or the flag of the first value
                // would never be taken.
                if (!summary.measured)
                    summary.emissive = color.isEmissive();
                summary.measured = true;
                summary.colorimetric = summary.colorimetric || isColorimetric(color.colorSpace());
                // Likewise runs before spectral is updated, so that later spectra leave firstRange
                // alone.
                if (color.isSpectral() && !summary.spectral)
                    summary.firstRange = wavelengthRangeOf(color);
                summary.spectral = summary.spectral || color.isSpectral();
            }
        }
    }
}

void DocumentWriter::writeFileInformation()
{
    const FileInformation& info = document_.info;
    start("FileInformation");
    // The creator is the engine whatever the document was read from, while the date is the
    // document's own.
    textElement("Creator", QLatin1String(EngineCreator));
    textElement("CreationDate", text(info.creationDate));
    if (!info.description.empty())
        textElement("Description", text(info.description));
    if (!info.comment.empty())
        textElement("Comment", text(info.comment));
    for (const auto& [name, value] : info.tags) {
        start("Tag");
        xml_.writeAttribute(QStringLiteral("Name"), text(name));
        xml_.writeAttribute(QStringLiteral("Value"), text(value));
        xml_.writeEndElement();
    }
    xml_.writeEndElement();
}

// Opens the collection at the first sample found, so a document with empty groups gets no empty
// ObjectCollection.
void DocumentWriter::writeObjects()
{
    bool started = false;
    for (const ColorGroup& group : document_.groups()) {
        for (size_t i = 0; i < group.samples.size(); ++i) {
            if (!started)
                start("ObjectCollection");
            started = true;
            // Positions count from 1 and start again in each group.
            writeObject(group, group.samples[i], i + 1);
        }
    }
    if (started)
        xml_.writeEndElement();
}

// Writes one sample as an Object. The group survives in the text as the ObjectType attribute,
// which is why it is repeated on each of its objects.
void DocumentWriter::writeObject(const ColorGroup& group, const Sample& sample, size_t position)
{
    start("Object");
    xml_.writeAttribute(QStringLiteral("ObjectType"), text(group.name));
    xml_.writeAttribute(QStringLiteral("Name"), text(sample.name));
    xml_.writeAttribute(QStringLiteral("Id"), text(sample.id));
    textElement("CreationDate", text(sample.creationDate.empty() ? document_.info.creationDate : sample.creationDate));
    // Two passes sort the values into their two containers and keep the order within each. Values
    // held as CMYK, Lab, RGB come out as Lab in ColorValues, then CMYK and RGB in
    // DeviceColorValues. A container without values is left out.
    for (bool device : {false, true}) {
        bool started = false;
        for (const ColorValue& value : sample.values) {
            if (isDeviceValue(*value.color) != device)
                continue;
            if (!started)
                start(device ? "DeviceColorValues" : "ColorValues");
            started = true;
            writeValue(group, value);
        }
        if (started)
            xml_.writeEndElement();
    }
    writeTagCollections(sample, position);
    xml_.writeEndElement();
}

// The colour's user maps as named tag collections; a colour without a
// location gets one with its position and name, so that it reads back the
// same way as every other colour.
void DocumentWriter::writeTagCollections(const Sample& sample, size_t position)
{
    // The maps of the first value stand for the whole sample; maps on its other values are not
    // written. The sample must hold at least one value.
    const Color& color = *sample.values.front().color;
    auto writeMap = [this](const std::wstring& name, const NameValueMap& map) {
        start("TagCollection");
        xml_.writeAttribute(QStringLiteral("Name"), text(encodeUtf8(name)));
        for (const auto& [key, value] : map.entries()) {
            start("Tag");
            xml_.writeAttribute(QStringLiteral("Name"), text(key->utf8()));
            xml_.writeAttribute(QStringLiteral("Value"), text(value->utf8()));
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
    };
    // The made-up location goes to the text alone and the colour stays unchanged. The third sample
    // of a group, named P7, gets SampleID 3 and SampleName P7.
    if (!color.userMap(L"Location")) {
        NameValueMapPtr location = NameValueMap::create();
        location->set("SampleID", std::to_string(position));
        location->set("SampleName", sample.name);
        writeMap(L"Location", *location);
    }
    for (const auto& [name, map] : color.userMaps())
        writeMap(name, *map);
}

// Writes one value in the layout its element asks for; spectra take their own path, as their
// element depends on the sampling too.
void DocumentWriter::writeValue(const ColorGroup& group, const ColorValue& value)
{
    const Color& color = *value.color;
    if (color.isSpectral())
        return writeSpectrum(value);
    const ColorElement* element = elementOf(color);
    const ColorSpecification* colorSpec = document_.findSpecification(value.specificationId);
    const bool emissiveSpec = colorSpec && kindOf(*colorSpec) == MeasurementKind::Emissive;
    // The specification can make a value emissive even if the colour does not say so, which keeps
    // the values of an emissive specification under emissive names. Elements without an emissive
    // form are written under their plain name.
    const bool emissive = (color.isEmissive() || emissiveSpec) && element->emissiveElement;
    start(emissive ? element->emissiveElement : element->element);
    // Attributes have to follow the start tag directly, before the layout methods write any
    // content.
    if (element->customName)
        xml_.writeAttribute(QStringLiteral("Name"), QLatin1String(element->customName));
    xml_.writeAttribute(QStringLiteral("ColorSpecification"), text(value.specificationId));
    if (element->layout == ElementLayout::RGB)
        writeRgb(color);
    else if (element->layout == ElementLayout::CMYKPlusN)
        writeCmykPlusN(group, color);
    else
        writeComponents(*element, color);
    xml_.writeEndElement();
}

// Writes a compact list of numbers when the specification's increment fits the spectrum, else one
// point per wavelength.
void DocumentWriter::writeSpectrum(const ColorValue& value)
{
    const Color& color = *value.color;
    const ColorSpecification* colorSpec = document_.findSpecification(value.specificationId);
    const std::optional<WavelengthRange> range = colorSpec ? rangeOf(*colorSpec) : std::nullopt;
    const std::optional<WavelengthRange> own = wavelengthRangeOf(color);
    const QString specificationId = text(value.specificationId);
    // Just the increment has to agree, since StartWL is written on the value itself. Under a
    // specification of 380 by 10, a spectrum from 400 by 10 is written as a list with StartWL 400,
    // while one by 5 becomes a CustomSpectrum.
    if (!range || !own || own->increment != range->increment) {
        // A sampling the colorSpec cannot describe: wavelength by wavelength.
        start("CustomSpectrum");
        xml_.writeAttribute(QStringLiteral("ColorSpecification"), specificationId);
        const SpectralRange& sampling = color.spectralRange();
        const std::vector<double>& values = color.coordinates();
        for (size_t i = 0; i < values.size(); ++i) {
            start("SpectralPoint");
            // Multiplied out from the start instead of added up, so rounding does not build up
            // along the spectrum: 380 by 3.5 gives 380, 383.5, 387.
            xml_.writeAttribute(QStringLiteral("WL"), numberText(sampling.start + sampling.interval * double(i)));
            xml_.writeCharacters(numberText(values[i]));
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        return;
    }
    // The pointer is not null here, because a range can have come only from a found specification.
    const bool transmittance = kindOf(*colorSpec) == MeasurementKind::Transmittance;
    // The colour's own emissive flag goes before the kind of the specification. An emissive kind
    // alone does not change the element, unlike in writeValue.
    start(color.isEmissive() ? "EmissiveSpectrum" : transmittance ? "TransmittanceSpectrum" : "ReflectanceSpectrum");
    xml_.writeAttribute(QStringLiteral("StartWL"), QString::number(own->start));
    xml_.writeAttribute(QStringLiteral("ColorSpecification"), specificationId);
    xml_.writeCharacters(text(formatNumberList(color.coordinates())));
    xml_.writeEndElement();
}

// Writes the components in the element's order; its coordinates list says which of the colour's
// numbers belongs to each name, so the two orders may differ.
void DocumentWriter::writeComponents(const ColorElement& element, const Color& color)
{
    for (size_t i = 0; i < element.components.size(); ++i) {
        const QString amount = numberText(color.coordinates()[size_t(element.coordinates[i])]);
        const QLatin1String name(element.components[i]);
        if (element.layout == ElementLayout::Components) {
            textElement(element.components[i], amount);
        } else if (element.layout == ElementLayout::CustomColorSpace) {
            start("Value");
            xml_.writeAttribute(QStringLiteral("Label"), name);
            xml_.writeCharacters(amount);
            xml_.writeEndElement();
        } else {
            // The layouts left over at this point name their components as inks, in the same form
            // as the extra inks of writeCmykPlusN.
            start("SpotColor");
            textElement("Name", name);
            textElement("Percentage", amount);
            xml_.writeEndElement();
        }
    }
}

// Needs a colour that encodeRgb accepts, as the result is used unchecked; elementOf sends other
// RGB values elsewhere.
void DocumentWriter::writeRgb(const Color& color)
{
    const RgbEncoding encoding = *encodeRgb(color.coordinates());
    // Step 1 means the plain 0 to 255 scale and needs no MaxRange. 127.5 is written as 255 with a
    // MaxRange of 510, and 255 * 255 / 510 gives 127.5 again.
    if (encoding.steps != 1)
        textElement("MaxRange", QString::number(255 * encoding.steps));
    const char* const names[] = {"R", "G", "B"};
    for (size_t i = 0; i < 3; ++i)
        textElement(names[i], numberText(encoding.channels[i]));
}

// The first four numbers are the process inks, so the colour needs at least four; the rest become
// spot colours.
void DocumentWriter::writeCmykPlusN(const ColorGroup& group, const Color& color)
{
    const std::vector<double>& values = color.coordinates();
    const char* const inks[] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (size_t i = 0; i < 4; ++i)
        textElement(inks[i], numberText(values[i]));
    for (size_t i = 4; i < values.size(); ++i) {
        const size_t extra = i - 4;
        // Ink names count from the first extra ink: inkNames[0] belongs to values[4]. A missing or
        // empty name falls back to the default for the same index.
        const bool named = extra < group.inkNames.size() && !group.inkNames[extra].empty();
        start("SpotColor");
        textElement("Name", text(named ? group.inkNames[extra] : defaultInkName(int(extra))));
        textElement("Percentage", numberText(values[i]));
        xml_.writeEndElement();
    }
}

void DocumentWriter::writeSpecifications()
{
    if (document_.colorSpecs().empty())
        return;
    start("ColorSpecificationCollection");
    for (const ColorSpecification& colorSpec : document_.colorSpecs())
        writeSpecification(colorSpec);
    xml_.writeEndElement();
}

// A range stated by the specification wins over the one found in its spectra. Empty when there is
// neither, and writeSpectrum then falls back to single points.
std::optional<WavelengthRange> DocumentWriter::rangeOf(const ColorSpecification& colorSpec) const
{
    if (colorSpec.wavelengthRange)
        return colorSpec.wavelengthRange;
    const auto summary = summaries_.find(colorSpec.id);
    return summary == summaries_.end() ? std::nullopt : summary->second.firstRange;
}

// Derived is resolved here and does not leave this method: a specification without measured
// values, or without an entry at all, counts as reflective. Ask this method and not the field, so
// that values and specification agree.
MeasurementKind DocumentWriter::kindOf(const ColorSpecification& colorSpec) const
{
    if (colorSpec.kind != MeasurementKind::Derived)
        return colorSpec.kind;
    const auto summary = summaries_.find(colorSpec.id);
    const bool emissive = summary != summaries_.end() && summary->second.emissive;
    return emissive ? MeasurementKind::Emissive : MeasurementKind::Reflective;
}

void DocumentWriter::writeSpecification(const ColorSpecification& colorSpec)
{
    const auto found = summaries_.find(colorSpec.id);
    // A specification that no value names is written as well, with a summary in which nothing is
    // set.
    const ValueSummary summary = found == summaries_.end() ? ValueSummary{} : found->second;
    start("ColorSpecification");
    xml_.writeAttribute(QStringLiteral("Id"), text(colorSpec.id));
    std::optional<TristimulusSpec> tristimulus = colorSpec.tristimulus;
    // Colorimetric values get the default illuminant, observer and method if the specification
    // names none. Emissive ones are left without, but a TristimulusSpec the specification does
    // carry is written for every kind.
    if (!tristimulus && summary.colorimetric && kindOf(colorSpec) != MeasurementKind::Emissive)
        tristimulus = TristimulusSpec{};
    if (tristimulus) {
        start("TristimulusSpec");
        textElement("Illuminant", text(tristimulus->illuminant));
        textElement("Observer", text(tristimulus->observer));
        textElement("Method", text(tristimulus->method));
        xml_.writeEndElement();
    }
    writeMeasurementSpec(colorSpec, summary);
    xml_.writeEndElement();
}

void DocumentWriter::writeMeasurementSpec(const ColorSpecification& colorSpec, const ValueSummary& summary)
{
    const MeasurementKind kind = kindOf(colorSpec);
    start("MeasurementSpec");
    textElement("MeasurementType", text(measurementTypeText(kind, summary.spectral)));
    writeGeometry(colorSpec, summary);
    if (const std::optional<WavelengthRange> range = rangeOf(colorSpec)) {
        start("WavelengthRange");
        xml_.writeAttribute(QStringLiteral("StartWL"), QString::number(range->start));
        xml_.writeAttribute(QStringLiteral("Increment"), QString::number(range->increment));
        xml_.writeEndElement();
    }
    std::string units = colorSpec.luminanceUnits;
    // The default unit is for emissive data alone; a unit set on the specification is written for
    // other kinds too.
    if (units.empty() && kind == MeasurementKind::Emissive)
        units = "cd/m2";
    if (!units.empty())
        textElement("LuminanceUnitsType", text(units));
    if (!colorSpec.calibrationStandard.empty())
        textElement("CalibrationStandard", text(colorSpec.calibrationStandard));
    writeDevice(colorSpec);
    xml_.writeEndElement();
}

// Measured reflective data of this engine comes from graphic-arts instruments
// (ISO 13655 conditions M0-M2), whose geometry is 45:0; device values were
// never measured.
void DocumentWriter::writeGeometry(const ColorSpecification& colorSpec, const ValueSummary& summary)
{
    // Works on a copy, so the derived geometry ends up in the text and not in the document.
    Geometry geometry = colorSpec.geometry;
    if (geometry.element.empty()) {
        // Emissive is tested ahead of unmeasured: a specification set to emissive keeps its
        // emissive geometry even when no measured value names it. The last case sets just the
        // element, so configuration and angles stay as the Geometry holds them.
        if (kindOf(colorSpec) == MeasurementKind::Emissive)
            geometry = Geometry{"EmissiveMode", "EmissiveMode_Other"};
        else if (!summary.measured)
            geometry = Geometry{"UnknownGeometry", "Device values, not measured"};
        else
            geometry.element = "SingleAngle";
    }
    start("GeometryChoice");
    if (geometry.element == "SingleAngle") {
        start("SingleAngle");
        textElement("SingleAngleConfiguration", text(geometry.configuration));
        textElement("IlluminationAngle", numberText(geometry.illuminationAngle));
        textElement("MeasurementAngle", numberText(geometry.measurementAngle));
        xml_.writeEndElement();
    } else {
        // The geometry's element string becomes the XML name itself, so it must be a valid element
        // name.
        textElement(geometry.element.c_str(), text(geometry.text));
    }
    xml_.writeEndElement();
}

// Leaves out empty fields, and the Device element with them when none is filled.
void DocumentWriter::writeDevice(const ColorSpecification& colorSpec)
{
    const std::pair<const char*, const std::string*> fields[] = {
        {"Manufacturer", &colorSpec.manufacturer}, {"Model", &colorSpec.model},
        {"SerialNumber", &colorSpec.serialNumber}, {"DeviceClass", &colorSpec.deviceClass},
        {"DeviceFilter", &colorSpec.deviceFilter}, {"DeviceIllumination", &colorSpec.deviceIllumination},
    };
    bool started = false;
    for (const auto& [name, value] : fields) {
        if (value->empty())
            continue;
        if (!started)
            start("Device");
        started = true;
        textElement(name, text(*value));
    }
    if (started)
        xml_.writeEndElement();
}

// Writes the engine's private data, or nothing at all when there are neither attributes nor
// parameters.
void DocumentWriter::writeCustomResources()
{
    const bool attributes = document_.attributes->size() != 0;
    if (!attributes && !document_.profileParams)
        return;
    start("CustomResources");
    // Declared on the open CustomResources element, so the private elements below share one qz
    // prefix instead of getting generated ones.
    xml_.writeNamespace(QLatin1String(PrivateNamespace), QStringLiteral("qz"));
    xml_.writeStartElement(QLatin1String(PrivateNamespace), QStringLiteral("Quartzel"));
    if (attributes) {
        xml_.writeStartElement(QLatin1String(PrivateNamespace), QStringLiteral("CustomAttributes"));
        for (const auto& [name, value] : document_.attributes->entries()) {
            xml_.writeStartElement(QLatin1String(PrivateNamespace), QStringLiteral("Attribute"));
            xml_.writeAttribute(QStringLiteral("Name"), text(name->utf8()));
            xml_.writeAttribute(QStringLiteral("Value"), text(value->utf8()));
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
    }
    if (document_.profileParams)
        writePrivateNode(*document_.profileParams);
    xml_.writeEndElement();
    xml_.writeEndElement();
}

// Writes a node and its subtree by recursion, so the stack use grows with the nesting. Attributes
// come first, as they must precede content, then the text as one piece ahead of the children.
void DocumentWriter::writePrivateNode(const PrivateNode& node)
{
    xml_.writeStartElement(QLatin1String(PrivateNamespace), text(node.element));
    for (const auto& [name, value] : node.attributes)
        xml_.writeAttribute(text(name), text(value));
    if (!node.text.empty())
        xml_.writeCharacters(text(node.text));
    for (const PrivateNode& child : node.children)
        writePrivateNode(child);
    xml_.writeEndElement();
}

}

std::string writeDocument(const Document& document)
{
    return DocumentWriter(document).write();
}

}
