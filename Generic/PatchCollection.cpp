/*
 * Holds a chart's patches in one list per category, next to a combined list and three stored
 * counts. Replacing, appending or removing a category rebuilds the combined list but leaves the
 * counts, while inserting or removing a single patch refreshes the counts but not the combined
 * list. setAllPatches goes the other way and uses the counts to cut a flat list into Core, Image
 * and Spot.
 */
#include "PatchCollection.h"

#include "PatchVec.h"

namespace Quvx {

const QString kPatchCategoryAll = QStringLiteral("All");
const QString kPatchCategoryCore = QStringLiteral("Core");
const QString kPatchCategoryImage = QStringLiteral("Image");
const QString kPatchCategorySpot = QStringLiteral("Spot");
const QString kPatchCategoryHueverre = QStringLiteral("Hueverre");

PatchCollection::PatchCollection(QObject* parent) : QObject(parent)
{
    clear();
}

// The QObject base is created anew without a parent, since a QObject cannot be copied; only the
// patch data is taken over.
PatchCollection::PatchCollection(const PatchCollection& other) : QObject(nullptr)
{
    clear();
    *this = other;
}

PatchCollection& PatchCollection::operator=(const PatchCollection& other)
{
    // Without this check, clear() would empty the source before it is read.
    if (this == &other)
        return *this;
    clear();
    // Patches of their own: a list copied whole would share them until one
    // side writes, and reading a value writes its engine handle.
    for (auto it = other.m_categories.cbegin(); it != other.m_categories.cend(); ++it) {
        PatchList_t source = it.value();
        PatchList_t own;
        PatchVec(own).copyPatches(source);
        m_categories.insert(it.key(), own);
    }
    rebuildAllPatches();
    // The counts come from the sizes of the source's lists, not from its stored counts.
    m_coreCount = other.patchCount(kPatchCategoryCore);
    m_imageCount = other.patchCount(kPatchCategoryImage);
    m_spotCount = other.patchCount(kPatchCategorySpot);
    return *this;
}

PatchCollection::~PatchCollection() = default;

void PatchCollection::clear()
{
    m_categories.clear();
    // The categories dropped above include added ones; only these four come back, empty.
    for (const QString* name : {&kPatchCategoryCore, &kPatchCategoryImage, &kPatchCategorySpot, &kPatchCategoryHueverre})
        m_categories.insert(*name, PatchList_t());
    m_combined.clear();
    m_coreCount = m_imageCount = m_spotCount = 0;
}

void PatchCollection::rebuildAllPatches()
{
    m_combined.clear();
    // QMap iterates in key order. With 2 Core, 0 Hueverre, 3 Image and 1 Spot patches, the first
    // Image patch lands at index 2 and the Spot patch at 5.
    for (auto it = m_categories.cbegin(); it != m_categories.cend(); ++it)
        m_combined.append(it.value());
}

int PatchCollection::patchCount(const QString& category) const
{
    // constFind does not add the category, unlike operator[]; an unknown name simply counts 0.
    auto it = m_categories.constFind(category);
    return it == m_categories.cend() ? 0 : it.value().size();
}

void PatchCollection::setAllPatches(const PatchList_t& patches)
{
    // With no counts known there is nothing to cut by. The size stored here makes the next call
    // take the other branch, unless the list was empty.
    if (m_coreCount + m_imageCount + m_spotCount == 0) {
        m_coreCount = patches.size();
        m_categories[kPatchCategoryCore] = patches;
    } else {
        // A part beyond the end of the list comes out empty or shorter.
        auto part = [&patches](int start, int count) {
            if (start >= patches.size() || count <= 0)
                return PatchList_t();
            return patches.mid(start, count);
        };
        // With counts 3, 2 and 2 and a list of four patches, Core gets indexes 0 to 2, Image gets
        // only index 3, and Spot would start at 5 and stays empty.
        m_categories[kPatchCategoryCore] = part(0, m_coreCount);
        m_categories[kPatchCategoryImage] = part(m_coreCount, m_imageCount);
        m_categories[kPatchCategorySpot] = part(m_coreCount + m_imageCount, m_spotCount);
    }
    rebuildAllPatches();
}

void PatchCollection::setPatches(const QString& category, const PatchList_t& patches)
{
    // Creates the category if the name is new.
    m_categories[category] = patches;
    rebuildAllPatches();
}

void PatchCollection::appendPatches(const QString& category, const PatchList_t& patches)
{
    m_categories[category].append(patches);
    rebuildAllPatches();
}

PatchList_t& PatchCollection::insertPatch(int index, const Patch& patch, const QString& category)
{
    PatchList_t& list = m_categories[category];
    // The index is clamped: -1 inserts at the front, and 99 in a list of four appends at 4.
    list.insert(qBound(0, index, list.size()), patch);
    updatePatchCounts();
    return list;
}

void PatchCollection::removePatch(int index, const QString& category)
{
    PatchList_t& list = m_categories[category];
    // Unlike insertPatch, an index out of range is ignored and not clamped.
    if (index >= 0 && index < list.size())
        list.removeAt(index);
    updatePatchCounts();
}

void PatchCollection::updatePatchCounts()
{
    // operator[] puts back an empty list for any of these three that was removed. Hueverre has no
    // stored count.
    m_coreCount = m_categories[kPatchCategoryCore].size();
    m_imageCount = m_categories[kPatchCategoryImage].size();
    m_spotCount = m_categories[kPatchCategorySpot].size();
}

void PatchCollection::removeCategory(const QString& category)
{
    m_categories.remove(category);
    rebuildAllPatches();
}

PatchList_t& PatchCollection::patches(const QString& category)
{
    // Hands out the stored list itself, creating it if needed. After changing it, call
    // rebuildAllPatches, or the combined list keeps the old patches.
    return m_categories[category];
}

}
