#pragma once

#include "Patch.h"
#include "WorkflowTypes.h"

#include <QVector>
#include <QObject>
#include <QString>

#include <functional>

class DisplayProfileOptionsInfo;
class DisplayQAReferenceInfo;

// Model of the display QA reference step: the display under test, the QA
// check of its active profile, the reference patches and saving them.
class DisplayQAReferenceModel : public QObject
{
    Q_OBJECT
public:
    DisplayQAReferenceModel(DisplayQAReferenceInfo* record, DisplayProfileOptionsInfo* options,
                            QObject* parent = nullptr);
    ~DisplayQAReferenceModel() override;

    void notifyWorkflowChanged();
    Quvx::PatchList_t& referencePatches();
    void setReferencePatches(const QString& name, Quvx::PatchList_t& patches);
    QString activeProfilePath() const;
    QString activeProfileFileName() const;
    bool setDisplay(const QString& displayName, int displayIndex);
    bool checkCanQA(QString& errorMessage);
    void setPatchSetType(int type) { m_patchSetType = type; }
    void setStandardName(const QString& name) { m_standardName = name; }
    bool saveReference(const QString& filePath);

    // A new M2 value of the patch holding copies of the values valueOf gives
    // for the spaces (it may give none); null when none was given.
    static Quvx::MeasuredColorValue* newM2Value(Quvx::Patch& patch, const QVector<QuvColorSpace>& spaces,
                                                const std::function<Quvx::ColorValue*(QuvColorSpace)>& valueOf);

    DisplayQAReferenceInfo* record() const { return m_record; }
    DisplayProfileOptionsInfo* options() const { return m_options; }
    QString patchSetName() const { return m_patchSetName; }
    int patchSetType() const { return m_patchSetType; }
    QString standardName() const { return m_standardName; }

signals:
    void sgUpdateView(bool canQA);
    void sgWorkflowChanged(eWorkflowType workflow);
    void sgReferencePatchesUpdated();

private:
    DisplayQAReferenceInfo* m_record;
    DisplayProfileOptionsInfo* m_options;
    QString m_patchSetName;
    int m_patchSetType = 0;
    QString m_standardName;
};
