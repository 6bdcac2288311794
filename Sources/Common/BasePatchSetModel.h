#pragma once

#include "Patch.h"

#include <QObject>
#include <QString>

// The base of the patch-set models of the display pages: a named patch list
// and the target colour profile through which subclasses turn target
// colours into device colours.
class BasePatchSetModel : public QObject
{
    Q_OBJECT
public:
    BasePatchSetModel();
    ~BasePatchSetModel() override;

    // Stores the path, drops the cached display colours of every measured
    // value and lets a subclass derive its patches again.
    virtual void setTargetColorProfilePath(const QString& path);
    virtual QString targetColorProfilePath() const;
    // The model's own list; callers may change it in place.
    virtual Quvx::PatchList_t* patches();
    // A copy of the list (unless it is the model's own) under the name.
    virtual void setPatches(const Quvx::PatchList_t& patches, const QString& name);
    virtual void clearPatches(bool notify);
    // Runs after the target profile changed; nothing in the base.
    virtual void updatePatches();

    QString patchSetName() const { return m_patchSetName; }

signals:
    void sgPatchesChanged();
    void sgPatchesLoaded();

protected:
    QString m_targetColorProfilePath;
    Quvx::PatchList_t m_patches;
    QString m_patchSetName;
};
