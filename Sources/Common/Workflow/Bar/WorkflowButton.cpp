/*
 * Turns files dropped on a workflow button into signals. dropEvent reduces the first URL to a path
 * and hands it to handleWorkflowDocument, which compares its extension with the one the current
 * workflow type takes. If that does not settle the drop, handleStepDrop chooses a signal from the
 * button's own step and the kind of file. The workflow type is asked of WorkflowModel on each
 * drop, while the copy offer is one setting shared by all buttons.
 */
#include "WorkflowButton.h"

#include "AssetCopyOffer.h"
#include "ProfileFileKinds.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Returns a reference to the one shared offer so that setCopyOffer can assign through it.
WorkflowButton::CopyOffer& copyOffer()
{
    static WorkflowButton::CopyOffer offer = &AssetCopyOffer::copyFileToAssets;
    return offer;
}

// The dot belongs to the extension, so "chart.cmxf" matches ".cmxf" but not ".mxf"; each kind has
// to be listed by itself.
bool endsWithAny(const QString& path, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions) {
        if (path.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isIccProfileFile(const QString& path)
{
    return ProfileFileKinds::isProfileFile(path);
}

// Extension, animated step and workspace folder of the workflow documents
// that the current type takes; false for types without one.
bool workflowDocumentOfType(QString& extension, eWorkflowStep& step, QString& folder)
{
    // The three results are written only in the cases that return true, so the caller's initial
    // values survive a false.
    const int type = WorkflowModel::getWorkflowType();
    const int colorSpace = WorkflowModel::getColorSpace();
    switch (type) {
    case 1:
        extension = QStringLiteral(".dwxf");
        step = eWorkflowStep::IccDisplayProfile;
        folder = WorkspaceUtilities::displayWorkflowsFolder();
        return true;
    case 2:
        extension = QStringLiteral(".pjxf");
        step = eWorkflowStep::IccProjectorProfile;
        folder = WorkspaceUtilities::projectorWorkflowsFolder();
        return true;
    case 6: case 7: case 8: case 9: case 13:
        extension = QStringLiteral(".pwxf");
        step = eWorkflowStep::IccProfile;
        folder = WorkspaceUtilities::printerProfileWorkflowsFolder(type, colorSpace);
        return true;
    case 18:
        extension = QStringLiteral(".cwxf");
        step = eWorkflowStep::IccProfile;
        folder = WorkspaceUtilities::measureChartWorkflowsFolder(colorSpace);
        return true;
    case 19:
        extension = QStringLiteral(".rwxf");
        step = eWorkflowStep::IccProfile;
        folder = WorkspaceUtilities::measureReferenceWorkflowsFolder(colorSpace);
        return true;
    default:
        return false;
    }
}

}

WorkflowButton::WorkflowButton(QWidget* parent)
    : QuvGlossyButton(parent)
{
    setObjectName(QStringLiteral("_workflowButton"));
    setAcceptDrops(true);
}

// Positions are relative to the parent widget, so the comparison only means something for buttons
// with the same parent.
bool WorkflowButton::isLeftOf(const WorkflowButton* other) const
{
    return geometry().x() < other->geometry().x();
}

// Takes effect for all buttons at once; a null offer brings back the asking copy.
void WorkflowButton::setCopyOffer(CopyOffer offer)
{
    copyOffer() = offer ? offer : CopyOffer(&AssetCopyOffer::copyFileToAssets);
}

// Accepts each drag without looking at its data; the sorting by kind waits until dropEvent.
void WorkflowButton::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void WorkflowButton::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    if (urls.isEmpty())
        return;
    QString path = urls.first().toString();
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    bool singleLocalFile = false;
    if (path.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive)) {
        path.remove(0, 7);
        singleLocalFile = urls.size() == 1;
    }
    path.replace(QLatin1String("%5C"), QLatin1String("\\"), Qt::CaseInsensitive);
    if (handleWorkflowDocument(path, singleLocalFile))
        return;
    // The whole URL list goes along because a measurement step can take several files in one drop.
    handleStepDrop(path, urls);
}

bool WorkflowButton::handleWorkflowDocument(const QString& path, bool singleLocalFile)
{
    QString extension;
    QString folder;
    eWorkflowStep animated = eWorkflowStep::Unknown;
    if (!workflowDocumentOfType(extension, animated, folder) || !path.endsWith(extension, Qt::CaseInsensitive))
        return false;
    // These signals go out before the copy question, so the document is announced whatever the
    // user answers.
    emit sgAnimateUpdate(animated);
    emit sgWorkflowDropped(path);
    // Without a single local file there is nothing to offer for copying, and false lets dropEvent
    // go on to handleStepDrop.
    if (!singleLocalFile)
        return false;
    // The asset view is rebuilt only after a real copy. A refusal still ends in true, since the
    // document itself has been dealt with.
    if (copyOffer()(folder, path))
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    return true;
}

bool WorkflowButton::emitMeasurementDrop(const QString& path, const QList<QUrl>& urls)
{
    const int type = WorkflowModel::getWorkflowType();
    // Plain text counts as a measurement only in these two workflow types.
    const bool textTaken = type == 6 || type == 9;
    if (!endsWithAny(path, {".mxf", ".cmxf", ".rmxf", ".rxf", ".cxf"})
        && !(textTaken && endsWithAny(path, {".txt"})))
        return false;
    // One file keeps the path dropEvent prepared; several are sent as a single list, with each
    // path decoded from its URL.
    if (urls.size() == 1) {
        emit sgMeasurementDropped(path);
        return true;
    }
    QStringList paths;
    for (const QUrl& url : urls)
        paths << url.path(QUrl::FullyDecoded);
    emit sgMeasurementsDropped(paths);
    return true;
}

bool WorkflowButton::handleStepDrop(const QString& path, const QList<QUrl>& urls)
{
    const bool icc = isIccProfileFile(path);
    bool emitted = false;
    // Set by steps that animate even when they take nothing from the drop. It does not change the
    // return value, which tells only whether a file signal was sent.
    bool always = false;
    // The first matching call wins and later ones do nothing, so the order of the take calls in a
    // case is their priority.
    auto take = [&](bool condition, void (WorkflowButton::*signal)(QString)) {
        if (!emitted && condition) {
            emit(this->*signal)(path);
            emitted = true;
        }
    };
    // The labels are the numeric values of eWorkflowStep, so renumbering that enum would send
    // drops to the wrong signals. One extension can mean different things: ".mxf" is a patch set
    // in step 6, a test chart in step 7 and a measurement in step 9.
    switch (static_cast<int>(m_step)) {
    case 4:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        always = true;
        break;
    case 6: case 58:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        take(endsWithAny(path, {".pxf", ".txt", ".txf", ".mxf"}), &WorkflowButton::sgPatchSetDropped);
        always = true;
        break;
    case 7:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        take(endsWithAny(path, {".txf", ".cmxf", ".rmxf", ".mxf"}), &WorkflowButton::sgTestChartDropped);
        always = true;
        break;
    case 8:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        // The short circuit keeps a profile that was already taken from being offered as a
        // measurement too.
        emitted = emitted || emitMeasurementDrop(path, urls);
        break;
    case 9: case 26: case 34:
        take(endsWithAny(path, {".mxf"}), &WorkflowButton::sgMeasurementDropped);
        always = true;
        break;
    case 10:
        take(endsWithAny(path, {".rxf"}), &WorkflowButton::sgLinearizationResultsDropped);
        break;
    case 11:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        take(endsWithAny(path, {".oxf"}), &WorkflowButton::sgMeasurementDropped);
        break;
    case 12:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        take(endsWithAny(path, {".lxf"}), &WorkflowButton::sgLightingParametersDropped);
        break;
    case 13:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        take(endsWithAny(path, {".sxf"}), &WorkflowButton::sgProfileSettingsDropped);
        break;
    case 14: case 20: case 42:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        break;
    case 16:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        take(endsWithAny(path, {".dpxf", ".ppxf"}), &WorkflowButton::sgDisplayProfileOptionsDropped);
        break;
    case 17:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        take(endsWithAny(path, {".dpsf", ".ppsf"}), &WorkflowButton::sgDisplayProfileSettingsDropped);
        break;
    case 18:
        take(icc, &WorkflowButton::sgIccProfileDropped);
        take(endsWithAny(path, {".dptf"}), &WorkflowButton::sgPatchSetDropped);
        break;
    case 19:
        // Handled without take because further steps must be animated as well: a profile touches
        // both settings and options, measurements only the options. The button's own step follows
        // after the switch.
        if (icc) {
            emit sgIccProfileDropped(path);
            emit sgAnimateUpdate(eWorkflowStep::DisplayProfileSettings);
            emit sgAnimateUpdate(eWorkflowStep::DisplayProfileOptions);
            emitted = true;
        } else if (endsWithAny(path, {".dmxf", ".pmxf"})) {
            emit sgDisplayMeasurementsDropped(path);
            emit sgAnimateUpdate(eWorkflowStep::DisplayProfileOptions);
            emitted = true;
        }
        break;
    case 36:
        // The kinds are joined in one condition because they all feed the same signal.
        take(icc || endsWithAny(path, {".mxf", ".txt", ".cmxf", ".rmxf"}), &WorkflowButton::sgDataA_Dropped);
        break;
    case 37:
        take(icc || endsWithAny(path, {".mxf", ".txt", ".cmxf", ".rmxf"}), &WorkflowButton::sgDataB_Dropped);
        break;
    case 43:
        take(endsWithAny(path, {".lsxf"}), &WorkflowButton::sgDeviceLinkProfileSettingsDropped);
        break;
    case 44:
        take(icc, &WorkflowButton::sgDestinationProfileDropped);
        break;
    case 45:
        take(icc, &WorkflowButton::sgSourceProfileDropped);
        break;
    case 57:
        take(endsWithAny(path, {".cmxf", ".rmxf"}), &WorkflowButton::sgDefineChartDropped);
        always = true;
        break;
    default:
        // Leaves before the animation below, so a step not listed here shows no reaction at all.
        return false;
    }
    // An unsuitable file on step 9 still animates the button and returns false; on step 10 it does
    // neither more nor less than return false.
    if (emitted || always)
        emit sgAnimateUpdate(m_step);
    return emitted;
}
