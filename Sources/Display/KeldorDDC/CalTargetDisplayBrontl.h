#pragma once

#include <KeldorDDC/KeldorDDC.h>

#include <QObject>

// How the DDC library shows a patch: from its worker thread it stores the
// colour in the interface's members and calls displayPatch, which hands it
// to the GUI thread and gives the page time to paint it.
class CalTargetDisplayBrontl : public QObject, public CCalTargetDisplayBase
{
    Q_OBJECT
public:
    CalTargetDisplayBrontl();
    ~CalTargetDisplayBrontl() override;

    // Emits the stored colour, then sleeps 500 ms on the calling thread.
    void displayPatch() override;
    void clearPatch() override;
    void setPatchArea(int width, int height) override;

signals:
    void sgDisplayPatchForDDC(int red, int green, int blue);
};
