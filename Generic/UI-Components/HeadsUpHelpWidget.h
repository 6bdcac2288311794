#pragma once

#include "FadingOverlay.h"
#include "ui_HeadsUpHelpWidget.h"

#include <QString>

// A help overlay that fades in over a page: a title, a legend area, three
// lines of text, a close button and a box that asks whether to show it at
// start-up. The page fills the texts and sets settingsKey, the native
// setting under which the box keeps its answer.
class HeadsUpHelpWidget : public FadingOverlay, public Ui::HeadsUpHelpForm
{
    Q_OBJECT
public:
    explicit HeadsUpHelpWidget(QWidget* parent);

    // The stored answer of the box, true when none is stored or the key is empty.
    bool isShownAtStartup() const;
    // Takes the box from the stored answer, shows the overlay and fades it in to 200.
    void fadeIn();
    // Fades out and hides the overlay at the end.
    void fadeOut();

    QString settingsKey;

protected:
    void fadeFinished(int opacity) override;

private:
    void storeShownAtStartup(bool shown);
};
