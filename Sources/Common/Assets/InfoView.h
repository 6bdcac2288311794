#pragma once

#include "ui_InfoView.h"

#include <QFrame>
#include <QModelIndex>

class AssetsModel;

// The information panel of the asset browser: the kind, name, creation and
// modification dates of the file last clicked in the asset tree and, for an
// ICC profile, its ICC version and colour space. Only profiles are opened,
// through the colour engine; documents are described by the file system.
class InfoView : public QFrame, public Ui::InfoViewForm
{
    Q_OBJECT
public:
    explicit InfoView(QWidget* parent = nullptr);
    ~InfoView() override;

    // The catalogue that finds a listed profile's folder; set by the main window.
    AssetsModel* assetsModel = nullptr;

public slots:
    void onFileSelected(QModelIndex index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The pixmap and folder of the name's kind; false for a kind the panel
    // does not describe.
    bool kindOf(const QString& name, QString& pixmap, QString& folder) const;
    void showProfileFacts(const QString& path, QDateTime& created);
    // The row titles share the width of the widest of them, at least the form's.
    void fitTitles();
};
