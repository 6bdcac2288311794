#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

#include <memory>

namespace Ui {
class ImportDeclareAndConvertForm;
}

// Asks which calibration standard imported measurements were taken with
// (the declare list) and, in import-and-convert mode, which standard they
// shall be converted to (the conversion list). Standards travel as the item
// data of both lists. Made without a parent; it is modal over the window
// that is active when it is made.
class ImportDeclareAndConvertDialog : public QDialog
{
    Q_OBJECT
public:
    ImportDeclareAndConvertDialog();
    ~ImportDeclareAndConvertDialog() override;

    void setMessage(const QString& message);
    // 1: import and convert, the declare list labelled with the noun; 0:
    // declare only, the conversion list hidden.
    void setMode(int mode, const QString& noun);
    // Standard to name; fills the conversion list for the first entry.
    void setDeclareChoices(const QMap<int, QString>& choices);
    void setDeclared(int standard);
    // The conversion preselected whenever the conversion list is filled.
    void setTarget(int standard);
    // The chosen standards, -1 when a list is empty.
    int declared() const;
    int target() const;

public slots:
    // Fills the conversion list for the declare entry at the index.
    void setConvertChoices(int index);

private:
    static QList<int> conversionsOf(int declaredStandard);

    std::unique_ptr<Ui::ImportDeclareAndConvertForm> m_ui;
    int m_target = -1;
};
