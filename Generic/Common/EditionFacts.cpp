#include "EditionFacts.h"

namespace EditionFactsRegistry {

// Stands in before the edition object is made: no names, no switches.
class NoEdition : public EditionFacts
{
public:
    QString organizationName() const override { return QString(); }
    QString applicationName() const override { return QString(); }
    QString resourcePrefix() const override { return QString(); }
    QString styleResourcePrefix() const override { return QString(); }
    QString workflowButtonResourcePrefix() const override { return QString(); }
    bool allowsBlackPointFromPrinterProfile() const override { return false; }
    bool drawsPatchOverlay() const override { return false; }
    bool isPrinterMakerEdition() const override { return false; }
    bool showsProjectorSection() const override { return false; }
    bool useAlternateStyle() const override { return false; }
    bool supportsTrayApplication() const override { return false; }
    bool showsCoordinateButtons() const override { return false; }
    QString copyrightText() const override { return QString(); }
    WorkFlow* createWorkflow(eWorkflowType) override { return nullptr; }
    DeviceMatrixSelector* createDeviceMatrixSelector() const override { return nullptr; }
};

// Returned by reference so that install and the destructor can change the pointer itself.
EditionFacts*& installed()
{
    static EditionFacts* facts = nullptr;
    return facts;
}

}

// Only the installed edition clears the pointer; destroying one that was already replaced must not
// unhook its successor.
EditionFacts::~EditionFacts()
{
    if (EditionFactsRegistry::installed() == this)
        EditionFactsRegistry::installed() = nullptr;
}

EditionFacts* EditionFacts::instance()
{
    static EditionFactsRegistry::NoEdition none;
    EditionFacts* facts = EditionFactsRegistry::installed();
    return facts ? facts : &none;
}

void EditionFacts::install(EditionFacts* facts)
{
    EditionFactsRegistry::installed() = facts;
}
