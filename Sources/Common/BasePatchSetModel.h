#pragma once

#include "Patch.h"

#include <QObject>
#include <QString>

// A named patch list and the profile through which its L*a*b* targets become
// device colours: the base of the patch sets offered side by side on the
// display pages (reference charts, spot colours, picture colours,
// measurement files).
class BasePatchSetModel : public QObject
{
    Q_OBJECT
public:
    BasePatchSetModel();
    ~BasePatchSetModel() override;

    // Stores the path, forgets the display colours of the measured values and
    // lets the subclass derive its patches again.
    virtual void setTargetColorProfilePath(const QString& path);
    virtual QString targetColorProfilePath() const;
    virtual Quvx::PatchList_t* patches();
    // The list becomes a copy of the given one (kept when it is the model's
    // own), the set takes the name; emits sgPatchesChanged.
    virtual void setPatches(Quvx::PatchList_t& patches, const QString& name);
    virtual void clearPatches(bool notify);
    // Run after the target profile changed; nothing in the base.
    virtual void updatePatches();

    QString patchSetName;

signals:
    void sgPatchesChanged();
    void sgPatchesLoaded();

protected:
    // In display QA and projector QA, the application's data set B (2)
    // takes the condition; nothing elsewhere or without the model.
    static void selectDisplayQACondition(int condition);

    QString m_targetColorProfilePath;
    Quvx::PatchList_t m_patches;
};
