// Dragging asset files from the tree onto the workflow bar's step buttons.
#include "BaseAssetTreeView.h"

#include "AssetFolders.h"
#include "AssetTreeView.h"
#include "AssetsModel.h"
#include "QuartzelSDKWrapper.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

// What planDrag decides about one drag before it starts. The plans are filled by position as
// image, folder, nameAlone, badge, announce, kind, so a field added or moved here means changing
// each braced list in the plan methods.
struct BaseAssetTreeView::DragPlan
{
    QString image;
    // Joined to each file name with nothing between, so it has to end in a separator.
    QString folder;
    // Only the dragged name is carried, not the whole selection.
    bool nameAlone = true;
    // When set, runDrag draws the count picture and ignores image, which may then be empty.
    bool badge = false;
    // Whether sgAssetDragged is sent before the drag. When false the drag still runs, but no kind
    // is given out.
    bool announce = true;
    AssetType kind = AssetType::ProfileOrWorkflow;
};

namespace AssetDragRules {

// A document kind whose drag needs nothing but its extension.
struct SimpleRule
{
    const char* extension;
    // When set, planDrag refuses the drag while the tree has no catalogue.
    bool needsCatalogue;
    const char* image;
    // A function rather than a stored path, so the folder is worked out at each drag for the
    // colour space then current.
    QString (*folder)(int colorSpace);
    AssetType kind;
};

// The kinds tried after ICC profiles, patch sets, test charts, measurements
// and linearization results; no two extensions overlap, so order is free.
const SimpleRule DocumentRules[] = {
    {".cmxf", true, ":/DragIcons/MXF-Icon-32x32.png", &WorkspaceUtilities::measureChartMeasurementsFolder,
     AssetType::Measurement},
    {".cwxf", true, ":/DragIcons/MXF-Icon-32x32.png", &WorkspaceUtilities::measureChartWorkflowsFolder,
     AssetType::ProfileOrWorkflow},
    {".rmxf", true, ":/DragIcons/MXF-Icon-32x32.png", &WorkspaceUtilities::measureReferenceMeasurementsFolder,
     AssetType::Measurement},
    {".rwxf", true, ":/DragIcons/MXF-Icon-32x32.png", &WorkspaceUtilities::measureReferenceWorkflowsFolder,
     AssetType::ProfileOrWorkflow},
    {".oxf", true, ":/DragIcons/OXF-Icon-32x32.png", &WorkspaceUtilities::obcParametersFolder,
     AssetType::OBCParameters},
    {".sxf", true, ":/DragIcons/SXF-Icon-32x32.png", &WorkspaceUtilities::profileSettingsFolder,
     AssetType::ProfileSettings},
    {".lxf", false, ":/DragIcons/LXF-Icon-32x32.png", &AssetFolders::lighting, AssetType::LightingParameters},
    {".pwxf", false, ":/DragIcons/PWXF-Icon-32x32.png", &AssetFolders::printerWorkflows, AssetType::ProfileOrWorkflow},
    {".lsxf", true, ":/DragIcons/SXF-Icon-32x32.png", &AssetFolders::deviceLinkSettings, AssetType::DeviceLinkSettings},
    {".dpxf", false, ":/DragIcons/DPXF-Icon-32x32.png", &AssetFolders::displayOptions,
     AssetType::DisplayProfileOptions},
    {".dpsf", false, ":/DragIcons/DPSF-Icon-32x32.png", &AssetFolders::displaySettings,
     AssetType::DisplayProfileSettings},
    {".dptf", false, ":/DragIcons/PXF-Icon-32x32.png", &AssetFolders::displayPatchSets, AssetType::DisplayPatchSet},
    {".dmxf", false, ":/DragIcons/DMXF-Icon-32x32.png", &AssetFolders::displayMeasurements,
     AssetType::DisplayMeasurement},
    {".dwxf", false, ":/DragIcons/DWXF-Icon-32x32.png", &AssetFolders::displayWorkflows, AssetType::ProfileOrWorkflow},
    {".ppxf", false, ":/DragIcons/PPSF-Icon-32x32.png", &AssetFolders::projectorOptions,
     AssetType::DisplayProfileOptions},
    {".pmxf", false, ":/DragIcons/PMXF-Icon-32x32.png", &AssetFolders::projectorMeasurements,
     AssetType::DisplayMeasurement},
    {".ppsf", false, ":/DragIcons/PPSF-Icon-32x32.png", &AssetFolders::projectorSettings,
     AssetType::DisplayProfileSettings},
    {".pjxf", false, ":/DragIcons/PJXF-Icon-32x32.png", &AssetFolders::projectorWorkflows,
     AssetType::ProfileOrWorkflow},
};

bool endsWith(const QString& name, const char* extension)
{
    // The dot is part of the extension, which keeps kinds with similar endings apart: "a.cmxf"
    // does not end in ".mxf", while "A.MXF" does because case is ignored.
    return name.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

// The rule of the name's kind; null when none matches.
const SimpleRule* matchingRule(const QString& name)
{
    for (const SimpleRule& rule : DocumentRules) {
        if (endsWith(name, rule.extension))
            return &rule;
    }
    return nullptr;
}

}


// Fills the plan for the dragged name; false when no drag starts.
bool BaseAssetTreeView::planDrag(const QString& name, DragPlan& plan)
{
    // Tested before the profile and measurement planners are called, since planProfileDrag uses
    // the catalogue pointer without checking it.
    const bool hasCatalogue = m_assetsModel != nullptr;
    const int colorSpace = WorkflowModel::getColorSpace();
    if (isIccProfileFile(name))
        return hasCatalogue && planProfileDrag(name, plan);
    if (AssetDragRules::endsWith(name, ".pxf")) {
        plan = {QStringLiteral(":/DragIcons/PXF-Icon-32x32.png"), patchSetFolderFor(name),
                true, false, true, AssetType::PatchSet};
        // An empty folder means patchSetFolderFor found no place for the file, and no drag starts.
        // The plan is already filled by then, so callers must go by the return value.
        return hasCatalogue && !plan.folder.isEmpty();
    }
    if (AssetDragRules::endsWith(name, ".txf")) {
        plan = {QStringLiteral(":/DragIcons/TXF-Icon-32x32.png"), testChartFolder(),
                true, false, true, AssetType::TestChart};
        return hasCatalogue;
    }
    if (AssetDragRules::endsWith(name, ".mxf"))
        return hasCatalogue && planMeasurementDrag(name, plan);
    if (AssetDragRules::endsWith(name, ".rxf")) {
        // Result files keep the whole selection instead of the dragged name alone. Outside the
        // linearization workflow the folder stays empty and no kind is announced.
        const bool linearization = currentWorkflowType() == eWorkflowType::PrinterProfileLinearization;
        plan = {QStringLiteral(":/DragIcons/RXF-Icon-32x32.png"),
                linearization ? WorkspaceUtilities::linearizationResultsFolder(colorSpace) : QString(), false, false,
                linearization, AssetType::LinearizationResult};
        return hasCatalogue;
    }
    const AssetDragRules::SimpleRule* rule = AssetDragRules::matchingRule(name);
    // Reached when none of the special kinds matched. An unknown extension ends here, as does a
    // kind that needs the catalogue when there is none.
    if (!rule || (rule->needsCatalogue && !hasCatalogue))
        return false;
    plan = {QString::fromLatin1(rule->image), rule->folder(colorSpace), true, false, true, rule->kind};
    return true;
}

// Inside the device-link workflow the engine tells display, printer and link
// profiles apart; everywhere else a profile is announced as such.
bool BaseAssetTreeView::planProfileDrag(const QString& name, DragPlan& plan)
{
    plan = {QStringLiteral(":/DragIcons/ICC_Profile-Icon-32x32.png"), m_assetsModel->getProfileFolder(name), true,
            false, true, AssetType::ProfileOrWorkflow};
    if (currentWorkflowType() != eWorkflowType::DeviceLinkProfile)
        return true;
    // The engine is asked by full path, so plan.folder must be set before this call. The low two
    // bits are tested first: 6 has one of them set and counts as a display profile although it
    // also lies between 4 and 128, while 8 goes on to the printer branch. A value such as 0
    // matches no branch, so the profile is dragged without being announced.
    const int kind = QuartzelSDKWrapper::instance()->getProfileType(plan.folder + name);
    if (kind & 3)
        plan.kind = AssetType::DisplayProfile;
    else if (kind >= 4 && kind <= 128)
        plan.kind = AssetType::PrinterProfile;
    else if (kind == 256)
        plan.kind = AssetType::DeviceLinkProfile;
    else
        plan.announce = false;
    return true;
}

// With three files selected the plan has no icon, keeps the list and shows a badge reading 3. In
// the printer QA workflow the same selection drags just the file under the press, announced as a
// reference measurement if the catalogue lists it as one.
bool BaseAssetTreeView::planMeasurementDrag(const QString& name, DragPlan& plan)
{
    const bool printerQA = currentWorkflowType() == eWorkflowType::PrinterQA;
    const bool several = m_selectedFiles.size() >= 2 && !printerQA;
    const bool reference = printerQA && AssetsModel::getReferenceMeasurements().contains(name);
    plan = {several ? QString() : QStringLiteral(":/DragIcons/MXF-Icon-32x32.png"), measurementFolderFor(name),
            !several, several, true, reference ? AssetType::ReferenceMeasurement : AssetType::Measurement};
    // An empty folder stops the drag in the data analysis workflow alone; other workflows go ahead
    // with it.
    return !(currentWorkflowType() == eWorkflowType::DataAnalysis && plan.folder.isEmpty());
}

// The 48 x 48 measurement picture with the number of files on a badge.
QPixmap BaseAssetTreeView::countBadgeImage(int count) const
{
    QPixmap image(QStringLiteral(":/DragIcons/MXF-Icon-48x48.png"));
    // Counts from 10 up get the second badge picture. The number is centred on the badge's own
    // size, so it follows whichever picture was loaded.
    const QPixmap badge(count < 10 ? QStringLiteral(":/DragIcons/Drag-Badge-1-2-26x26.png")
                                   : QStringLiteral(":/DragIcons/Drag-Badge-3-26x36.png"));
    QPainter painter(&image);
    const QRect badgeRect(12, 15, badge.width(), badge.height());
    painter.drawPixmap(badgeRect.topLeft(), badge);
    QFont font(QStringLiteral("Lucida Grande"), 13, QFont::Normal, false);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badgeRect, Qt::AlignCenter, QString::number(count));
    // Painting has to end before the pixmap is handed back, because the painter would otherwise
    // still be active on it at the return.
    painter.end();
    return image;
}

// Carries every name in m_selectedFiles, so the caller must have settled that list first. The mime
// data passes to the drag object, and Qt disposes of the drag object after the drop. The call to
// exec does not return until the user drops or cancels.
void BaseAssetTreeView::runDrag(const DragPlan& plan)
{
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& name : qAsConst(m_selectedFiles))
        urls << QUrl(plan.folder + name, QUrl::TolerantMode);
    data->setUrls(urls);
    drag->setMimeData(data);
    drag->setPixmap(plan.badge ? countBadgeImage(m_selectedFiles.size()) : QPixmap(plan.image));
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    qDebug() << (action == Qt::IgnoreAction ? "IgnoreAction" : "NOT IgnoreAction");
}

void BaseAssetTreeView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Small movements during a click are not a drag: the horizontal and vertical distances from
    // the press are added and must reach the platform's threshold.
    if ((event->pos() - m_dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // The item is looked up where the button went down, not where the pointer is now, since the
    // pointer may already be over another row. Empty space and the spacer row give an empty name
    // and start nothing.
    const QString name = indexAt(m_dragStartPosition).data(Qt::DisplayRole).toString();
    if (name.isEmpty())
        return;
    DragPlan plan;
    if (!planDrag(name, plan))
        return;
    // Narrows the list that runDrag reads, so this has to come before it. Plans for several files
    // leave the selection as it is.
    if (plan.nameAlone)
        m_selectedFiles = QStringList{name};
    // Sent before runDrag because that blocks until the drop; listeners must know the kind while
    // the file is still in the air.
    if (plan.announce)
        emit sgAssetDragged(plan.kind);
    runDrag(plan);
    m_dragFinished = true;
    // Sent after each drag, whether dropped, cancelled or never announced, so listeners must
    // accept a release without a preceding sgAssetDragged.
    emit sgAssetReleased();
    // The drag uses up the selection. The flags and the selection mode go back to single selection
    // together, so the next press starts afresh.
    m_selectedFiles.clear();
    m_multiSelect = false;
    m_controlHeld = false;
    setSelectionMode(QAbstractItemView::SingleSelection);
}
