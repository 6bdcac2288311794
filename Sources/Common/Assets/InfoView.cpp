/*
 * Fills the panel from one clicked tree index, working from its display text alone. kindOf turns
 * the ending of the name into a pixmap and a folder, and onFileSelected joins folder and name into
 * the path whose dates it shows. Profiles take a side path through showProfileFacts, which reveals
 * the extra rows and asks the colour engine for the creation time. No state is kept between clicks
 * except what the labels show, so a selection starts by blanking and hiding the profile rows.
 */
#include "InfoView.h"

#include "AssetFolders.h"
#include "AssetsModel.h"
#include "ColorValue.h"
#include "PrintingOptionNames.h"
#include "ProfileFileKinds.h"
#include "QuartzelSDKWrapper.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QResizeEvent>

InfoView::InfoView(QWidget* parent)
    : QFrame(parent)
{
    // The labels exist only after setupUi, and fitTitles measures them, so this order must stay.
    setupUi(this);
    setObjectName(QStringLiteral("_infoView"));
    fitTitles();
}

InfoView::~InfoView() = default;

namespace InfoViewKinds {

// The program's documents the panel describes: extension, pixmap and folder.
struct DocumentKind
{
    const char* extension;
    const char* pixmap;
    QString (*folder)(int colorSpace);
};

// Patch sets live where the current workflow keeps them.
QString patchSetFolder(int colorSpace)
{
    // The workflow type is read at the moment of the call, so one .pxf name can resolve to
    // different folders as the workflow changes.
    switch (static_cast<eWorkflowType>(WorkflowModel::getWorkflowType())) {
    case eWorkflowType::PrinterProfileLinearization:
        return WorkspaceUtilities::linearizationPatchSetsFolder(colorSpace);
    case eWorkflowType::PrinterQA:
        return WorkspaceUtilities::controlPatchesFolder(colorSpace);
    default:
        return WorkspaceUtilities::patchSetsFolder(colorSpace);
    }
}

const DocumentKind Documents[] = {
    {".pxf", ":/Patchset-icon-16x16.png", &patchSetFolder},
    {".txf", ":/Testchart-icon-16x16.png", &WorkspaceUtilities::testChartsFolder},
    {".mxf", ":/Measurements-icon-16x16.png", &WorkspaceUtilities::measurementsFolder},
    {".lxf", ":/Lighting-Param-icon-16x16.png", &AssetFolders::lighting},
    {".oxf", ":/UV-settings-icon-16x16.png", &WorkspaceUtilities::obcParametersFolder},
    {".sxf", ":/Profile-settings-icon-16x16.png", &WorkspaceUtilities::profileSettingsFolder},
    {".dpxf", ":/Profile-settings-icon-16x16.png", &AssetFolders::displayOptions},
    {".dpsf", ":/Profile-settings-icon-16x16.png", &AssetFolders::displaySettings},
    {".dmxf", ":/Measurements-icon-16x16.png", &AssetFolders::displayMeasurements},
    {".ppxf", ":/Profile-settings-icon-16x16.png", &AssetFolders::projectorOptions},
    {".ppsf", ":/Profile-settings-icon-16x16.png", &AssetFolders::projectorSettings},
    {".pmxf", ":/Measurements-icon-16x16.png", &AssetFolders::projectorMeasurements},
};


}

bool InfoView::kindOf(const QString& name, QString& pixmap, QString& folder) const
{
    if (ProfileFileKinds::isProfileFile(name)) {
        pixmap = QStringLiteral(":/Profile-icon-16x16.png");
        // Without a catalogue the folder is empty and the path shrinks to the bare name, yet the
        // name still counts as a known kind.
        folder = assetsModel ? assetsModel->getProfileFolder(name) : QString();
        return true;
    }
    for (const InfoViewKinds::DocumentKind& kind : InfoViewKinds::Documents) {
        if (name.endsWith(QLatin1String(kind.extension), Qt::CaseInsensitive)) {
            pixmap = QString::fromLatin1(kind.pixmap);
            folder = kind.folder(WorkflowModel::getColorSpace());
            return true;
        }
    }
    return false;
}

void InfoView::showProfileFacts(const QString& path, QDateTime& created)
{
    for (QWidget* row : {static_cast<QWidget*>(_versionLabel), static_cast<QWidget*>(_colorSpaceLabel),
                         static_cast<QWidget*>(_descriptionTitle), static_cast<QWidget*>(_colorSpaceTitle)})
        row->show();
    QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
    _versionLabel->setText(QCoreApplication::translate("QFrame", "ICC Version %1").arg(facade->profileVersionString(path)));
    _colorSpaceLabel->setText(QuartzelSDKWrapper::colorSpaceName(
        engineColorSpaceFromPrinterType(Quvx::ColorValue::getProfileColorSpace(path))));
    created = facade->profileCreationTime(path);
}

void InfoView::onFileSelected(QModelIndex index)
{
    const QString name = index.data(Qt::DisplayRole).toString();
    _filenameLabel->setText(name);
    // The profile rows are reset before the kind is known; otherwise a document clicked after a
    // profile would keep the profile's version and colour space.
    for (QLabel* label : {_versionLabel, _colorSpaceLabel, _descriptionLabel_3})
        label->clear();
    for (QWidget* row : {static_cast<QWidget*>(_versionLabel), static_cast<QWidget*>(_colorSpaceLabel),
                         static_cast<QWidget*>(_descriptionTitle), static_cast<QWidget*>(_colorSpaceTitle)})
        row->hide();
    QString pixmap;
    QString folder;
    if (!kindOf(name, pixmap, folder)) {
        _creationTimeLabel->clear();
        _modificationTimeLabel->clear();
        return;
    }
    _imageLabel->setPixmap(QPixmap(pixmap));
    // Joined without a separator, so the folder has to end in a slash.
    const QString path = folder + name;
    const QFileInfo file(path);
    QDateTime created;
    if (ProfileFileKinds::isProfileFile(name)) {
        showProfileFacts(path, created);
    } else {
        // File systems without a birth time give the time of the last status change.
        created = file.birthTime().isValid() ? file.birthTime() : file.metadataChangeTime();
    }
    _creationTimeLabel->setText(created.toString(Qt::TextDate));
    _modificationTimeLabel->setText(file.lastModified().toString(Qt::TextDate));
}

void InfoView::fitTitles()
{
    const QList<QLabel*> titles = {label_5, label_7, _descriptionTitle, _colorSpaceTitle, label_13};
    // 75 is the least width: size hints of 60 and 90 give every title 90, hints of 60 and 70 give
    // every title 75.
    int width = 75;
    for (QLabel* title : titles) {
        // Polishing applies the style sheet's font first; without it the size hint could be that
        // of another font.
        title->ensurePolished();
        width = qMax(width, title->sizeHint().width());
    }
    for (QLabel* title : titles)
        title->setFixedWidth(width);
}

void InfoView::showEvent(QShowEvent* event)
{
    // Measured again here because the style may have changed since the constructor measured.
    fitTitles();
    QFrame::showEvent(event);
}

void InfoView::resizeEvent(QResizeEvent* event)
{
    // A change of height alone leaves the inner widget as it is; a new width is passed on with
    // position and height kept.
    if (event->size().width() != event->oldSize().width())
        widget->setGeometry(widget->x(), widget->y(), event->size().width(), widget->height());
    QFrame::resizeEvent(event);
}
