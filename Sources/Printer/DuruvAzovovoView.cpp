/*
 * Shows the proof page and turns user actions into calls on the model: choosing or dropping a
 * profile, marking patches, printing and saving. The chart picture fetched from the model is kept
 * in m_chartPicture, and renderChartImage puts it on the label, with the card on top in the
 * Compare step. A profile that loads returns the page to Preview and enables Print and Save As; a
 * print or a save moves it to Compare. Without a usable profile the page falls back to placeholder
 * texts and disabled output.
 */
#include "DuruvAzovovoView.h"

#include "Customization.h"
#include "DuruvAzovovoModel.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "ReflectionContainerWidget.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace DuruvAzovovoPage {

const QString DefaultSaveName = QStringLiteral("NewSwatchelChart");
const QString CardPicture = QStringLiteral(":/Swatchel_Shadow_holes.png");

// Looks at the ending only and ignores case, so "Printer.ICM" passes.
bool isProfileName(const QString& text)
{
    return text.endsWith(QStringLiteral(".icc"), Qt::CaseInsensitive)
           || text.endsWith(QStringLiteral(".icm"), Qt::CaseInsensitive);
}

}

using namespace DuruvAzovovoPage;

DuruvAzovovoView::DuruvAzovovoView(DuruvAzovovoModel* model, QWidget* parent)
    : QWidget(parent)
    , m_chartImageLabel(new QLabel(this))
    , m_model(model)
    , m_cardPicture(new QPixmap(CardPicture))
{
    // Has to come before any use of m_form, whose widget pointers hold no value until setupUi
    // fills them.
    m_form.setupUi(this);
    m_chartImageLabel->setObjectName(QStringLiteral("_chartImageLabel"));
    m_chartImageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_form._reflectionContainerWidget->setWidget(m_chartImageLabel);
    m_chartImageLabel->installEventFilter(this);
    // Output stays off until setActiveProfile succeeds, as there are no device colours to print
    // before that.
    enableOutput(false);
    setAcceptDrops(true);
}

DuruvAzovovoView::~DuruvAzovovoView()
{
    // A QPixmap has no QObject parent to delete it. The model is only borrowed and is left alone.
    delete m_cardPicture;
}

// The base version returns false, so the chart label still receives all its events.
bool DuruvAzovovoView::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void DuruvAzovovoView::enableOutput(bool enable)
{
    m_form._btnPrint->setEnabled(enable);
    m_form._btnSaveAs->setEnabled(enable);
}

void DuruvAzovovoView::showNoProfile()
{
    m_form.lblProfileColorSpace->setText(tr("N/A"));
    m_form._titleLabel->setText(tr("Select a profile..."));
    enableOutput(false);
}

void DuruvAzovovoView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    onShowView();
}

// Refreshes the texts from the model each time the page appears, since the profile may have
// changed while it was hidden.
void DuruvAzovovoView::onShowView()
{
    if (!m_model->activeProfilePath().isEmpty()) {
        updateColorSpaceLabel();
        updateTitleLabel(m_model->activeProfilePath());
    } else {
        showNoProfile();
    }
    emit sgEnableWorkflowButton(eWorkflowButton::LoadWorkflow, true);
    emit sgEnableWorkflowButton(eWorkflowButton::SaveWorkflow, false);
}

void DuruvAzovovoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeChartImage(m_form._colorChartWidget->width(), m_form._colorChartWidget->height());
}

void DuruvAzovovoView::resizeChartImage(int width, int height)
{
    // Keeps 30 pixels of width free and uses two thirds of the height: an area of 630 by 600 asks
    // for 600 by 400. Multiplying before dividing matters, because 2 / 3 alone is 0 in integers.
    m_chartPicture = m_model->chartImage(width - 30, (2 * height) / 3);
    m_chartImageLabel->setMinimumSize(m_chartPicture.width(), m_chartPicture.height());
    renderChartImage();
}

// In the comparison step the card (80 % of the picture's width) lies over
// the chart picture, centred.
void DuruvAzovovoView::renderChartImage()
{
    if (m_processStep == eCheckerProcessStep::Compare && !m_chartPicture.isNull()) {
        // Painting on a copy keeps m_chartPicture bare, so going back to Preview needs no new
        // picture from the model.
        QPixmap composed = m_chartPicture.copy();
        const int width = int(0.8 * composed.width());
        // For a picture 500 wide the card becomes 400 wide and starts at x = 50. qMax keeps the
        // width at 1 or more for tiny pictures.
        const QPixmap card = m_cardPicture->scaledToWidth(qMax(1, width), Qt::FastTransformation);
        QPainter painter(&composed);
        painter.drawPixmap((composed.width() - card.width()) / 2, (composed.height() - card.height()) / 2, card);
        // Painting has to be finished before the pixmap is handed to the label.
        painter.end();
        m_chartImageLabel->setPixmap(composed);
    } else {
        m_chartImageLabel->setPixmap(m_chartPicture);
    }
    // The reflection is drawn from the label's content, so it is renewed after the new pixmap is
    // set.
    m_form._reflectionContainerWidget->updateReflection();
}

// Marks are set before the picture is fetched, otherwise it would show the previous ones.
void DuruvAzovovoView::refreshChartImage()
{
    m_model->updateGamutWarnings(m_outOfGamutIndicator);
    m_chartPicture = m_model->chartImage();
    renderChartImage();
}

void DuruvAzovovoView::updateColorSpaceLabel()
{
    m_form.lblProfileColorSpace->setText(m_model->profileColorSpaceName());
}

void DuruvAzovovoView::updateTitleLabel(const QString& path)
{
    m_form._titleLabel->setText(QFileInfo(path).fileName());
}

// Redraws from the stored picture without asking the model for a new one.
void DuruvAzovovoView::setProcessStep(eCheckerProcessStep step)
{
    m_processStep = step;
    renderChartImage();
}

void DuruvAzovovoView::setActiveProfile(QString pathName)
{
    OverrideCursor wait(Qt::WaitCursor);
    if (m_model->setActiveProfile(pathName)) {
        // A new profile makes the earlier comparison out of date, so the card is taken off before
        // the chart is drawn again.
        m_processStep = eCheckerProcessStep::Preview;
        enableOutput(true);
        refreshChartImage();
        updateColorSpaceLabel();
        updateTitleLabel(pathName);
    } else {
        showNoProfile();
    }
}

void DuruvAzovovoView::onIccProfileDropped(QString path)
{
    QString folder = WorkspaceUtilities::iccProfileFolder(false);
    // The result decides only whether the asset view is rebuilt; the profile is activated even if
    // nothing was copied.
    if (WorkspaceUtilities::copyFileToAssets(folder, path))
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    setActiveProfile(path);
}

void DuruvAzovovoView::on__outputIntentBtn_clicked(bool checked)
{
    m_form._outputIntentWidget->setVisible(checked);
}

void DuruvAzovovoView::on__outOfGamutCkb_clicked(bool checked)
{
    // Stored first because refreshChartImage reads this member when it sets the marks.
    m_outOfGamutIndicator = checked;
    m_model->updateGamutWarnings(checked);
    refreshChartImage();
}

void DuruvAzovovoView::on__btnPrint_clicked()
{
    // The slot is public and can be called without a click, so the button's state is checked here
    // too.
    if (m_form._btnPrint->isEnabled())
        onPrintDuruvAzovovoButtonPressed();
}

void DuruvAzovovoView::on__btnSaveAs_clicked()
{
    if (m_form._btnSaveAs->isEnabled())
        onSaveAsDuruvAzovovoButtonPressed();
}

void DuruvAzovovoView::onPrintDuruvAzovovoButtonPressed()
{
    const int type = m_model->printerType();
    // Types 0 and 1 are RGB and CMYK. The values 2 to 5, and -1 for no type, end in the warning.
    if (type != 0 && type != 1) {
        QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                             tr("Only CMYK and RGB are supported for direct printing.\nFor other colorspaces, save a "
                                "TIFF image and print externally."));
        return;
    }
    // The page image goes into a private folder: its name beside the held
    // temporary file is not reserved in the shared temporary folder.
    QTemporaryDir folder(QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("Palimor-XXXXXX")));
    // Declared after the folder and so destroyed before it: the held file is closed and removed
    // first, then the folder itself.
    QTemporaryFile file(folder.filePath(QStringLiteral("zylchart_XXXXXX")));
    // Opening the file is what replaces the XXXXXX in its name, so the image name below can be
    // built only afterwards.
    if (!folder.isValid() || !file.open()) {
        Logger::mainLog()->info(QStringLiteral("Swatchel temp file failed to open: '%1'").arg(file.fileName()));
        return;
    }
    const QString imagePath = QDir::toNativeSeparators(file.fileName() + QStringLiteral(".tif"));
    Logger::mainLog()->info(QStringLiteral("Swatchel temp file: '%1'").arg(imagePath));
    OverrideCursor wait(Qt::WaitCursor);
    // The image must be on disk before printing, which takes it by path, and it is removed once
    // that call returns.
    m_model->saveChartImage(imagePath, 0);
    m_model->printTestChart(imagePath);
    QFile::remove(imagePath);
    m_processStep = eCheckerProcessStep::Compare;
    renderChartImage();
}

void DuruvAzovovoView::onSaveAsDuruvAzovovoButtonPressed()
{
    const QString name = QFileDialog::getSaveFileName(nullptr, tr("Save Swatchel Chart Image as"), DefaultSaveName,
                                                      QStringLiteral("*.tif"));
    // A cancelled dialog returns an empty name; the page then stays in its current step.
    if (name.isEmpty())
        return;
    m_model->saveChartImage(name, 0);
    m_processStep = eCheckerProcessStep::Compare;
    renderChartImage();
}

// Takes every drag; dropEvent sorts out what is a profile.
void DuruvAzovovoView::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

// Uses the first URL only and ignores names without a profile ending. Unlike onIccProfileDropped,
// it activates the file without copying it to the assets.
void DuruvAzovovoView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    QString text = urls.constFirst().toString();
    if (text.isEmpty())
        return;
    if (text.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive))
        text = text.mid(7);
    if (isProfileName(text))
        setActiveProfile(text);
}
