#pragma once

#include "CupsDestinations.h"
#include "PageImage.h"

#include <QString>

// The colour set-up of a print job: the job is put into calibration mode, so
// that no filter on the way converts the page's device values, and each page
// image is tagged with the printer's own profile for its colour model where
// colord knows one (the samples never change), so that it counts as already
// being in the printer's colour space.
class PrintColorTarget
{
public:
    PrintColorTarget();
    virtual ~PrintColorTarget();

    // Adds "cm-calibration=true" to the job's options; 0, the status of the set-up.
    int setApplicationColorMatching(CupsDestinations::JobOptions& jobOptions) const;
    // The image to draw for a page on the destination: a copy, tagged with
    // the destination's output profile for the image's colour model (RGB
    // never on a PostScript printer), untagged whenever tagging is not
    // possible. The image passed in is not changed.
    PageImage createPrintImage(const PageImage& image, const QString& destination) const;
};
