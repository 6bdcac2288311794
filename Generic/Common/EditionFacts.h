#pragma once

#include <QString>

// What the services need to know of the edition object: its two names and a
// few of its switches. The edition object is one; it installs itself when it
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
    // Whether the display black point may be taken from a printer profile.
    virtual bool allowsBlackPointFromPrinterProfile() const = 0;
    // Whether measured patches are drawn over the screen.
    virtual bool drawsPatchOverlay() const = 0;
};
