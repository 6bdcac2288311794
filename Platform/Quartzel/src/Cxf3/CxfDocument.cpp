/*
 * Holds a document as groups of samples and a list of measurement records, tied together by record
 * id. Colours come in through addColors, which copies them and makes the record if needed, or
 * through addSample, which takes a finished sample. Both create a missing group and draw object
 * ids from one shared set, so ids stay unique across groups. Groups and records live in vectors,
 * so a pointer or reference to one may dangle after another is added.
 */
#include "CxfDocument.h"

#include "Objects/Failure.h"

#include <QDateTime>

#include <algorithm>

namespace Quartzel::Cxf3 {

const ColorValue* ColorGroup::firstValue() const
{
    // Samples without values are skipped, so the result may belong to a later sample than the
    // first; null means that the group has no value at all.
    for (const Sample& sample : samples) {
        if (!sample.values.empty())
            return &sample.values.front();
    }
    return nullptr;
}

std::string ColorGroup::specificationId() const
{
    const ColorValue* value = firstValue();
    return value ? value->specificationId : std::string();
}

std::vector<QuvColorSpace> ColorGroup::colorSpaces() const
{
    std::vector<QuvColorSpace> spaces;
    for (const Sample& sample : samples) {
        for (const ColorValue& value : sample.values) {
            // The linear search keeps the order of first occurrence, which a sorted set would
            // lose.
            if (std::find(spaces.begin(), spaces.end(), value.color->colorSpace()) == spaces.end())
                spaces.push_back(value.color->colorSpace());
        }
    }
    return spaces;
}

std::vector<ColorPtr> ColorGroup::colors() const
{
    std::vector<ColorPtr> result;
    result.reserve(samples.size());
    for (const Sample& sample : samples) {
        // Samples without values leave no gap: with three samples of which the second is empty,
        // the result has two colours and its index 1 is the third sample.
        if (!sample.values.empty())
            result.push_back(sample.values.front().color);
    }
    return result;
}

std::vector<ColorPtr> ColorGroup::colorsInSpace(QuvColorSpace colorSpace) const
{
    std::vector<ColorPtr> result;
    for (const Sample& sample : samples) {
        for (const ColorValue& value : sample.values) {
            if (value.color->colorSpace() == colorSpace) {
                result.push_back(value.color);
                // Stops at the first match, so a sample with two Lab values adds one colour, not
                // two.
                break;
            }
        }
    }
    return result;
}

Document::Document() : attributes(NameValueMap::create())
{
    info.creationDate = currentDateTime();
}

namespace {

// The member pointer picks the key field, so the same search serves groups by name and records by
// id. The result points into the vector and is not owned by the caller.
template <class Item>
Item* findItem(std::vector<Item>& items, const std::string& key, std::string Item::*field)
{
    for (Item& item : items) {
        if (item.*field == key)
            return &item;
    }
    return nullptr;
}

}

ColorGroup* Document::findGroup(const std::string& name)
{
    return findItem(groups_, name, &ColorGroup::name);
}

const ColorGroup* Document::findGroup(const std::string& name) const
{
    // The cast lets both overloads share one search; it is sound because the non-const overload
    // changes nothing itself.
    return const_cast<Document*>(this)->findGroup(name);
}

ColorGroup& Document::groupNamed(const std::string& name)
{
    if (ColorGroup* group = findGroup(name))
        return *group;
    // May move the existing groups in memory, so references returned earlier must not be used
    // after a new name is added.
    groups_.push_back(ColorGroup{name, {}, {}});
    return groups_.back();
}

ColorSpecification* Document::findSpecification(const std::string& id)
{
    return findItem(specifications_, id, &ColorSpecification::id);
}

const ColorSpecification* Document::findSpecification(const std::string& id) const
{
    return const_cast<Document*>(this)->findSpecification(id);
}

ColorSpecification& Document::specificationNamed(const std::string& id)
{
    if (ColorSpecification* colorSpec = findSpecification(id))
        return *colorSpec;
    specifications_.push_back(ColorSpecification{});
    specifications_.back().id = id;
    return specifications_.back();
}

void Document::addColors(const std::string& group, const std::vector<Color*>& colors,
                         const std::string& specificationId)
{
    // Done before the loop, so the record and the group exist afterwards even when no colours are
    // passed.
    specificationNamed(specificationId);
    ColorGroup& target = groupNamed(group);
    target.samples.reserve(target.samples.size() + colors.size());
    for (const Color* color : colors) {
        Sample sample;
        sample.id = uniqueObjectId();
        // The size is read before the sample is appended: in a group of three samples the next one
        // gets position 4, which becomes its name if the colour brings none.
        sample.name = sampleNameOf(*color, target.samples.size() + 1);
        sample.values.push_back(ColorValue{color->copy(), specificationId});
        target.samples.push_back(std::move(sample));
    }
}

void Document::addSample(const std::string& group, Sample sample)
{
    // The wanted id is kept if it is free and otherwise replaced, so the stored id may differ from
    // the one passed in. No record is created here for the ids that the values name.
    sample.id = uniqueObjectId(sample.id);
    groupNamed(group).samples.push_back(std::move(sample));
}

std::string Document::uniqueObjectId(const std::string& wanted)
{
    // insert reports whether the id was new, so testing and reserving are one step. A second "a"
    // falls through to a generated id.
    if (!wanted.empty() && objectIds_.insert(wanted).second)
        return wanted;
    // Ids taken over from a document may look like generated ones: if "o1" is already in use, the
    // loop goes on to "o2". The counter never steps back.
    while (true) {
        std::string id = "o" + std::to_string(nextObjectNumber_++);
        if (objectIds_.insert(id).second)
            return id;
    }
}

std::vector<ColorPtr> Document::colorsOfSpecification(const std::string& id) const
{
    std::vector<ColorPtr> result;
    for (const ColorGroup& group : groups_) {
        for (const Sample& sample : group.samples) {
            for (const ColorValue& value : sample.values) {
                if (value.specificationId == id) {
                    result.push_back(value.color);
                    // Leaves the values of this sample only; the search goes on with the next
                    // sample and through the other groups.
                    break;
                }
            }
        }
    }
    return result;
}

const ColorGroup* Document::groupOfSpecification(const std::string& id) const
{
    for (const ColorGroup& group : groups_) {
        for (const Sample& sample : group.samples) {
            for (const ColorValue& value : sample.values) {
                if (value.specificationId == id)
                    return &group;
            }
        }
    }
    return nullptr;
}

std::string currentDateTime()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

std::string sampleNameOf(const Color& color, size_t position)
{
    if (NameValueMapPtr location = color.userMap(L"Location")) {
        // An empty SampleName counts as missing, so the position is used instead.
        if (UniStringPtr name = location->value(L"SampleName"); name && !name->utf8().empty())
            return name->utf8();
    }
    return std::to_string(position);
}

}
