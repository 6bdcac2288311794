#pragma once

#include "WorkflowTypes.h"

#include <QString>

class DeviceMatrixSelector;
class WorkFlow;

// What the libraries below the edition object read of it: its names, the
// roots of its pictures, a few switches and its two makers. The edition object is one; it installs itself when it
// is made, before anything logs or reads a setting.
class EditionFacts
{
public:
    virtual ~EditionFacts();

    // The installed edition; before the edition object exists, a stand-in
    // without names or switches.
    static EditionFacts* instance();
    static void install(EditionFacts* facts);

    // Organisation (maker) and application (product) names: they name the
    // settings store, the product folder and every log file.
    virtual QString organizationName() const = 0;
    virtual QString applicationName() const = 0;
    // Roots of the edition's pictures and of its style pictures in the
    // resource tree; callers append a file name.
    virtual QString resourcePrefix() const = 0;
    virtual QString styleResourcePrefix() const = 0;
    virtual QString workflowButtonResourcePrefix() const = 0;
    // Whether the display black point may be taken from a printer profile.
    virtual bool allowsBlackPointFromPrinterProfile() const = 0;
    // Whether measured patches are drawn over the screen.
    virtual bool drawsPatchOverlay() const = 0;
    virtual bool isPrinterMakerEdition() const = 0;
    virtual bool showsProjectorSection() const = 0;
    virtual bool useAlternateStyle() const = 0;
    virtual bool supportsTrayApplication() const = 0;
    virtual bool showsCoordinateButtons() const = 0;
    // The translated copyright line of the edition.
    virtual QString copyrightText() const = 0;
    // A new workflow object of the type, owned by the caller.
    virtual WorkFlow* createWorkflow(eWorkflowType type) = 0;
    // A new chooser of display correction sets, owned by the caller; null
    // when the edition has none.
    virtual DeviceMatrixSelector* createDeviceMatrixSelector() const = 0;
};
