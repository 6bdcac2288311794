#pragma once

#include "Patch.h"

#include <QMap>
#include <QObject>
#include <QString>

namespace Quvx {

// Category names shared by every user of a chart's patches.
extern const QString kPatchCategoryAll;      // the whole chart; never stored as a category
extern const QString kPatchCategoryCore;
extern const QString kPatchCategoryImage;
extern const QString kPatchCategorySpot;
extern const QString kPatchCategoryHueverre;

// A chart's patches grouped by category, with their concatenation in
// category-name order and a stored size per category, so that a flat list
// read from a file can be cut back into its categories.
class PatchCollection : public QObject
{
public:
    explicit PatchCollection(QObject* parent = nullptr);
    PatchCollection(const PatchCollection& other);
    PatchCollection& operator=(const PatchCollection& other);
    ~PatchCollection() override;

    // Four empty categories ("Core", "Hueverre", "Image", "Spot"), counts 0.
    void clear();
    void rebuildAllPatches();
    int patchCount(const QString& category) const;

    // Cuts the list by the stored counts (all "Core" when they are all 0).
    void setAllPatches(const PatchList_t& patches);
    void setPatches(const QString& category, const PatchList_t& patches);
    void appendPatches(const QString& category, const PatchList_t& patches);
    // Neither rebuilds the combined list; the owner does.
    PatchList_t& insertPatch(int index, const Patch& patch, const QString& category);
    void removePatch(int index, const QString& category);
    void updatePatchCounts();
    void removeCategory(const QString& category);

    PatchList_t& patches(const QString& category);
    PatchList_t& allPatches() { return m_combined; }

    int coreCount() const { return m_coreCount; }
    int imageCount() const { return m_imageCount; }
    int spotCount() const { return m_spotCount; }
    void setCoreCount(int count) { m_coreCount = count; }
    void setImageCount(int count) { m_imageCount = count; }
    void setSpotCount(int count) { m_spotCount = count; }

private:
    QMap<QString, PatchList_t> m_categories;
    PatchList_t m_combined;
    int m_coreCount = 0;
    int m_imageCount = 0;
    int m_spotCount = 0;
};

}
