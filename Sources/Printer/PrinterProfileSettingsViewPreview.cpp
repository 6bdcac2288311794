// The print preview of the profile settings page: the choice of picture
// (a bundled sample or the user's own TIFF), its channel and its rendering.
#include "PrinterProfileSettingsView.h"

#include "OverrideCursor.h"
#include "PrinterProfileSettingsModel.h"
#include "QuvShrinkWidget.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>

namespace ProfileSettingsPreviewParts {

// Upper bound for the row of the separator in the picture list. With 12 samples the separator goes
// to row 12, right after the last; with more than 100 it goes to row 100.
constexpr int SeparatorIndex = 100;

QString standardImagePath(const QString& name)
{
    return WorkspaceUtilities::previewImagesFolder() + QDir::separator() + name;
}

// A free function that borrows the view's tr, so its text stays in the translation context of that
// class.
void showLoadError(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), PrinterProfileSettingsView::tr("Loading image"), text,
                          QMessageBox::Ok);
}

QString embeddedProfileMessage()
{
    return PrinterProfileSettingsView::tr(
        "There was an error loading the specified image. Please make sure the image has an embedded profile.");
}

}

namespace PreviewParts = ProfileSettingsPreviewParts;

// Keeps the reset button and the channel buttons in one state: off while the empty custom page
// waits for a picture, on once there is one.
void PrinterProfileSettingsView::setPreviewControlsEnabled(bool enabled)
{
    for (QPushButton* button : {btnResetImage, _combinedButton, _cyanButton, _magentaButton, _yellowButton, _blackButton})
        button->setEnabled(enabled);
}

// Sample and custom picture have separate path entries, so choosing a sample does not lose the
// path of the user's own TIFF. The method also puts the three section headers back to their
// remembered state.
void PrinterProfileSettingsView::storePreviewImageChoice(bool custom, const QString& path)
{
    WorkflowSettings* stored = WorkflowSettings::instance();
    stored->setLastPrintPreviewImageTypeCustom(custom);
    if (custom)
        stored->setLastPrintPreviewCustomImageName(path);
    else
        stored->setLastPrintPreviewStandardImageName(path);

    const struct {
        QPushButton* button;
        QWidget* body;
        bool expanded;
    } sections[] = {{_perceptualRenderingButton, _perceptualRenderingWidget, stored->perceptualNodeExpanded()},
                    {_tablesButton, _tablesWidget, stored->tablesNodeExpanded()},
                    {_advancedSettingsButton, _advancedSettingsWidget, stored->advancedNodeExpanded()}};
    for (const auto& section : sections) {
        section.button->setChecked(section.expanded);
        // The body follows the button's actual state after setChecked. Setting it from code emits
        // no clicked signal, so the header slots do not write the expanded states again.
        section.body->setVisible(section.button->isChecked());
    }
}

void PrinterProfileSettingsView::fillPreviewImageComboBox()
{
    _cbPreviewImages->clear();
    const QStringList names = WorkspaceUtilities::previewImageNames();
    for (const QString& name : names)
        _cbPreviewImages->addItem(name);
    // Without samples there is no separator and "Custom..." becomes row 0.
    if (!names.isEmpty())
        _cbPreviewImages->insertSeparator(qMin(PreviewParts::SeparatorIndex, _cbPreviewImages->count()));
    // Must stay the last row: restorePreviewImage and the activated slot recognise the custom
    // entry by count() - 1.
    _cbPreviewImages->addItem(tr("Custom..."), QString());
}

// Brings back the last picture: its path is read from the settings, checked on disk, matched to a
// row and then loaded. It needs a model, which it uses without a test.
void PrinterProfileSettingsView::restorePreviewImage()
{
    fillPreviewImageComboBox();
    _imageStackedWidget->setCurrentWidget(_standardImagePage);

    WorkflowSettings* stored = WorkflowSettings::instance();
    bool custom = stored->lastPrintPreviewImageTypeCustom();
    QString path = custom ? stored->lastPrintPreviewCustomImageName() : stored->lastPrintPreviewStandardImageName();
    int index = 0;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (custom) {
            index = _cbPreviewImages->count() - 1;
        } else {
            const QString name = QFileInfo(path).fileName();
            const int found = _cbPreviewImages->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            index = found >= 0 ? found : 0;
        }
    } else {
        // With no stored path, or a file that is gone, the first sample is used instead, even if
        // the last picture was a custom one.
        custom = false;
        path = PreviewParts::standardImagePath(_cbPreviewImages->itemText(0));
    }
    // Does not emit activated, so the picture is not loaded twice.
    _cbPreviewImages->setCurrentIndex(index);
    _loadResetBtnWidget->setVisible(custom);

    if (_model->loadPreviewImage(path)) {
        storePreviewImageChoice(custom, path);
        onRefreshPreviewImage();
    } else {
        _imageStackedWidget->setCurrentWidget(_customImagePage);
        _loadResetBtnWidget->setVisible(true);
        // Stores a custom choice with an empty path. The next restore finds no path and falls back
        // to the first sample, so a picture that could not be loaded is not tried again from the
        // stored entry.
        storePreviewImageChoice(true, QString());
    }
}

void PrinterProfileSettingsView::on__cbPreviewImages_activated(int index)
{
    const bool custom = index == _cbPreviewImages->count() - 1;
    _loadResetBtnWidget->setVisible(custom);
    const QString customPath = WorkflowSettings::instance()->lastPrintPreviewCustomImageName();
    // There is no picture of the user's own yet, so the page for loading or dropping one is shown
    // and the buttons that need a picture are switched off.
    if (custom && customPath.isEmpty()) {
        _imageStackedWidget->setCurrentWidget(_customImagePage);
        setPreviewControlsEnabled(false);
        return;
    }
    _imageStackedWidget->setCurrentWidget(_standardImagePage);
    setPreviewControlsEnabled(true);
    const QString path = custom ? customPath : PreviewParts::standardImagePath(_cbPreviewImages->itemText(index));
    if (_model->loadPreviewImage(path)) {
        // The choice is stored after a successful load; on failure the last good choice stays in
        // the settings.
        storePreviewImageChoice(custom, path);
        onRefreshPreviewImage();
    } else {
        PreviewParts::showLoadError(PreviewParts::embeddedProfileMessage());
    }
}

void PrinterProfileSettingsView::updateImage(QString fileName)
{
    // getOpenFileName returns a null string when the user cancels, so nothing changes and no error
    // is shown.
    if (fileName.isNull())
        return;
    bool loaded = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        loaded = _model->loadPreviewImage(fileName);
        if (loaded) {
            setPreviewControlsEnabled(true);
            storePreviewImageChoice(true, fileName);
            onRefreshPreviewImage();
            // The page changes only on success. After a failure the custom page, if it was
            // showing, remains open for another try.
            _imageStackedWidget->setCurrentWidget(_standardImagePage);
        }
    }
    // Placed after the block so that the wait cursor is gone before the error box opens.
    if (!loaded)
        PreviewParts::showLoadError(PreviewParts::embeddedProfileMessage());
}

void PrinterProfileSettingsView::on_btnLoadImage_clicked()
{
    updateImage(QFileDialog::getOpenFileName(this, tr("Select Image"), QDir::homePath(), tr("Images (*.tif *.tiff)")));
}

void PrinterProfileSettingsView::on_btnResetImage_clicked()
{
    _imageStackedWidget->setCurrentWidget(_customImagePage);
    setPreviewControlsEnabled(false);
    WorkflowSettings* stored = WorkflowSettings::instance();
    // Drops the custom choice and its path, but not the last sample's path, which the next restore
    // can then use. Choosing "Custom..." afterwards shows the empty page again.
    stored->setLastPrintPreviewImageTypeCustom(false);
    stored->setLastPrintPreviewCustomImageName(QString());
}

void PrinterProfileSettingsView::dragEnterEvent(QDragEnterEvent* event)
{
    // Takes any drag; the page and the file type are tested in dropEvent.
    event->acceptProposedAction();
}

void PrinterProfileSettingsView::dropEvent(QDropEvent* event)
{
    // Drops count only while the empty custom page is showing, and of several dropped files just
    // the first is used.
    if (!_model || _imageStackedWidget->currentWidget() != _customImagePage || !event->mimeData()
        || event->mimeData()->urls().isEmpty())
        return;
    QString text = event->mimeData()->urls().first().toString();
    const QString suffix = QFileInfo(text).suffix();
    if (suffix.compare(QLatin1String("tif"), Qt::CaseInsensitive) != 0
        && suffix.compare(QLatin1String("tiff"), Qt::CaseInsensitive) != 0) {
        PreviewParts::showLoadError(tr("There was an error loading the specified image. Only tiff images are supported."));
        return;
    }
    if (text.isEmpty())
        return;
    if (text.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        text.remove(0, 7);
    updateImage(text);
}

// Ignores the button that is switching off, so changing from one channel to another renders once.
// Channel 0 is the combined picture; 1 to 4 are cyan, magenta, yellow and black.
void PrinterProfileSettingsView::selectPreviewChannel(int channel, bool checked)
{
    if (!checked)
        return;
    _previewChannel = channel;
    onRefreshPreviewImage();
}

void PrinterProfileSettingsView::on__combinedButton_toggled(bool checked)
{
    selectPreviewChannel(0, checked);
}

void PrinterProfileSettingsView::on__cyanButton_toggled(bool checked)
{
    selectPreviewChannel(1, checked);
}

void PrinterProfileSettingsView::on__magentaButton_toggled(bool checked)
{
    selectPreviewChannel(2, checked);
}

void PrinterProfileSettingsView::on__yellowButton_toggled(bool checked)
{
    selectPreviewChannel(3, checked);
}

void PrinterProfileSettingsView::on__blackButton_toggled(bool checked)
{
    selectPreviewChannel(4, checked);
}

void PrinterProfileSettingsView::onRefreshPreviewImage()
{
    // While the preview is held, a request leaves just this flag, so many requests in a row cost
    // no rendering.
    if (_previewHeld) {
        _previewWanted = true;
        return;
    }
    // The preview is rendered for colour space 1 alone; for others the last pixmap stays.
    if (!_model || WorkflowModel::getColorSpace() != 1)
        return;
    OverrideCursor wait(Qt::WaitCursor);
    QImage image(10, 10, QImage::Format_ARGB32);
    // A failed render leaves an empty picture, not stray memory.
    image.fill(Qt::transparent);
    _model->refreshPreviewImage(image, _previewChannel);
    // The pixmap must be in place before updateLayout and repaint. repaint draws at once rather
    // than queueing, so the new picture appears while the wait cursor is still set.
    _previewPixmap = QPixmap::fromImage(image);
    updateLayout();
    repaint();
}
