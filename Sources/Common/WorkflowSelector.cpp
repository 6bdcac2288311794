/*
 * Builds a menu of collapsible sections from a table in the constructor and reports a clicked
 * entry through sgWorkflowChosen. Each table row passes through addSection, which makes a header
 * and a body, fills the body through addEntry and ties the header to its stored open state. Entry
 * buttons carry their workflow type as a property and headers their object name, and the lookup
 * methods search by these. The printer type box feeds colorSpaceFor, which in turn decides whether
 * the linearization entry is enabled.
 */
#include "WorkflowSelector.h"

#include "Customization.h"
#include "PalimorSettings.h"
#include "PrintingOptionNames.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Key shared by addEntry, which writes the type under it, and entryButton, which reads it back.
const char* const EntryTypeProperty = "workflowType";

}

// One row of the constructor's table. The texts are untranslated literals; addSection and
// addEntry's caller run them through tr() when the buttons are made.
struct WorkflowSelector::Section
{
    struct Entry
    {
        const char* text;
        eWorkflowType type;
    };

    const char* title;
    // Also names the body, with "Body" appended, and selects the extra widgets addSection puts
    // into the printer and display sections.
    const char* objectName;
    // Getter and setter are member pointers, so one addSection can serve every section with its
    // own setting.
    bool (PalimorSettings::*isExpanded)();
    void (PalimorSettings::*setExpanded)(bool);
    // A section that is not shown is still built, so entryButton and sectionButton find its
    // buttons.
    bool shown;
    QList<Entry> entries;
};

WorkflowSelector::WorkflowSelector(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkflowSelector"));
    setStyleSheet(QStringLiteral("setuppage"));
    // A plain widget subclass paints the sheet's background only when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    // Must be installed before the loop below, because addSection reaches it through layout().
    auto* layout = new QVBoxLayout(this);
    const Customization* edition = Customization::getInstance();
    // Row order is the order on screen. QT_TR_NOOP only marks a literal for translation and leaves
    // its value unchanged.
    const QList<Section> sections{
        {QT_TR_NOOP("Display profiling"), "DisplayProfilingMenu", &PalimorSettings::displayProfilingMenuExpanded,
         &PalimorSettings::setDisplayProfilingMenuExpanded, edition->showsDisplaySection(),
         {{QT_TR_NOOP("Display Profile"), eWorkflowType::DisplayProfile},
          {QT_TR_NOOP("Display Quality Assurance"), eWorkflowType::DisplayQA},
          {QT_TR_NOOP("Display Uniformity"), eWorkflowType::DisplayUniformity}}},
        {QT_TR_NOOP("Projector profiling"), "ProjectorProfilingMenu", &PalimorSettings::projectorProfilingMenuExpanded,
         &PalimorSettings::setProjectorProfilingMenuExpanded, edition->showsProjectorSection(),
         {{QT_TR_NOOP("Projector Profile"), eWorkflowType::ProjectorProfile},
          {QT_TR_NOOP("Projector Quality Assurance"), eWorkflowType::ProjectorQA}}},
        {QT_TR_NOOP("Printer profiling"), "PrinterProfilingMenu", &PalimorSettings::printerProfilingMenuExpanded,
         &PalimorSettings::setPrinterProfilingMenuExpanded, true,
         {{QT_TR_NOOP("Printer Profile"), eWorkflowType::PrinterProfilePro},
          {QT_TR_NOOP("Profile Optimization"), eWorkflowType::PrinterProfileOptimization},
          {QT_TR_NOOP("Optical Brightener Compensation"), eWorkflowType::PrinterProfileOBC},
          {QT_TR_NOOP("Linearization"), eWorkflowType::PrinterProfileLinearization},
          {QT_TR_NOOP("Printer Quality Assurance"), eWorkflowType::PrinterQA}}},
        {QT_TR_NOOP("Scanner profiling"), "ScannerProfilingMenu", &PalimorSettings::scannerProfilingMenuExpanded,
         &PalimorSettings::setScannerProfilingMenuExpanded, true,
         {{QT_TR_NOOP("Scanner Profile"), eWorkflowType::ScannerProfile}}},
        {QT_TR_NOOP("Tools"), "ToolsMenu", &PalimorSettings::toolsMenuExpanded, &PalimorSettings::setToolsMenuExpanded, true,
         {{QT_TR_NOOP("Data Analysis"), eWorkflowType::DataAnalysis},
          {QT_TR_NOOP("Measure Chart"), eWorkflowType::MeasureChart},
          {QT_TR_NOOP("Measure Reference Chart"), eWorkflowType::MeasureReferenceChart},
          {QT_TR_NOOP("Device Link Profile"), eWorkflowType::DeviceLinkProfile}}},
    };
    for (const Section& section : sections)
        addSection(section);
    // Takes the spare height, so closed sections stay together at the top.
    layout->addStretch(1);
    // The printer type was preselected before its signal was connected and before the entries
    // existed, so the first enabled state has to be set here.
    updatePrinterEntries();
}

// A header button over a body of entries; the header opens and closes the
// body and stores the choice under the section's key.
void WorkflowSelector::addSection(const Section& section)
{
    auto* header = new QPushButton(tr(section.title), this);
    header->setObjectName(QString::fromLatin1(section.objectName));
    header->setStyleSheet(QStringLiteral("expandablebutton"));
    header->setCheckable(true);
    auto* body = new QWidget(this);
    body->setObjectName(header->objectName() + QStringLiteral("Body"));
    // Installs itself on the body; addEntry and both helpers add to it through body->layout().
    new QVBoxLayout(body);
    // Called before the entries so that the choice stands above them; the display tools come after
    // theirs.
    if (section.objectName == QLatin1String("PrinterProfilingMenu"))
        addPrinterTypeChoice(body);
    for (const Section::Entry& entry : section.entries)
        addEntry(body, tr(entry.text), entry.type);
    if (section.objectName == QLatin1String("DisplayProfilingMenu"))
        addDisplayTools(body);
    layout()->addWidget(header);
    layout()->addWidget(body);
    m_headers << header;

    PalimorSettings* settings = PalimorSettings::instance();
    const bool expanded = (settings->*section.isExpanded)();
    // Set before the connection is made, so restoring the state does not write it back to the
    // settings. The body therefore has to be shown or hidden by hand.
    header->setChecked(expanded);
    body->setVisible(expanded);
    header->setVisible(section.shown);
    // The stored state may be open for a section the edition leaves out; without this its body
    // would appear with no header.
    if (!section.shown)
        body->setVisible(false);
    // Copied out because the section belongs to a list local to the constructor, which is gone
    // when the header is toggled.
    const auto store = section.setExpanded;
    connect(header, &QPushButton::toggled, body, [body, store](bool open) {
        body->setVisible(open);
        (PalimorSettings::instance()->*store)(open);
    });
}

// "Load Calibration" only where the edition offers it; the advanced editor's
// entry stays hidden until the main window is told to show it.
void WorkflowSelector::addDisplayTools(QWidget* body)
{
    // A wrapper of its own lets the entry be shown or hidden through loadCalibrationWidget().
    m_loadCalibration = new QWidget(body);
    m_loadCalibration->setObjectName(QStringLiteral("DisplayLoadCalibration"));
    auto* layout = new QVBoxLayout(m_loadCalibration);
    layout->setContentsMargins(0, 0, 0, 0);
    // Goes through addEntry, so it emits sgWorkflowChosen and is found by entryButton like the
    // table's entries.
    QPushButton* load = addEntry(m_loadCalibration, tr("Load Calibration"), eWorkflowType::LoadCalibration);
    load->setObjectName(QStringLiteral("btnLoadCalibration"));
    body->layout()->addWidget(m_loadCalibration);
    m_loadCalibration->setVisible(Customization::getInstance()->showsLoadCalibrationButton());

    // Made without addEntry: it has no workflow type, entryButton does not find it, and its click
    // is left to whoever takes advancedEditorButton().
    m_advancedEditor = new QPushButton(tr("Advanced Calibration Editor"), body);
    m_advancedEditor->setObjectName(QStringLiteral("btnAdvancedEditor"));
    body->layout()->addWidget(m_advancedEditor);
    m_advancedEditor->hide();
}

// The printer's kind decides the chart's colour space: RGB, CMYK or CMYK with
// one to four extra inks; CMYK when the menu opens.
void WorkflowSelector::addPrinterTypeChoice(QWidget* body)
{
    auto* label = new QLabel(tr("Printer type:"), body);
    label->setObjectName(QStringLiteral("printerTypeLabel"));
    m_printerType = new QComboBox(body);
    m_printerType->setObjectName(QStringLiteral("printerTypeComboBox"));
    m_printerType->setWhatsThis(QStringLiteral("printertype"));
    const OptionNameTable names = printerTypeNames();
    // The key becomes the item's data, which colorSpaceFor returns; the value is only the text
    // shown.
    for (auto name = names.cbegin(); name != names.cend(); ++name)
        m_printerType->addItem(name.value(), name.key());
    // Selects by data, not by row. findData gives -1 when 1 is absent, and qMax turns that into
    // the first row.
    m_printerType->setCurrentIndex(qMax(0, m_printerType->findData(1)));
    label->setBuddy(m_printerType);
    body->layout()->addWidget(label);
    body->layout()->addWidget(m_printerType);
    connect(m_printerType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &WorkflowSelector::updatePrinterEntries);
}

// Linearization works on the inks of a CMYK(+n) printer only.
void WorkflowSelector::updatePrinterEntries()
{
    // Type 0 disables the entry, 1 to 5 enable it.
    if (QPushButton* linearization = entryButton(eWorkflowType::PrinterProfileLinearization))
        linearization->setEnabled(colorSpaceFor(eWorkflowType::PrinterProfileLinearization) >= 1);
}

TestChartColorSpace WorkflowSelector::colorSpaceFor(eWorkflowType type) const
{
    switch (type) {
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOptimization:
    case eWorkflowType::PrinterProfileOBC:
    case eWorkflowType::PrinterProfileLinearization:
        // Falls back to CMYK as long as the box has not been made.
        return m_printerType ? m_printerType->currentData().toInt() : 1;
    case eWorkflowType::PrinterQA:
        return 1;
    default:
        // Means no colour space; WorkspaceUtilities::assetFolder adds no colour-space level for
        // it.
        return -1;
    }
}

// The body must already have a layout, since the button is added to it at once. The click handler
// holds its own copy of the type.
QPushButton* WorkflowSelector::addEntry(QWidget* body, const QString& text, eWorkflowType type)
{
    auto* button = new QPushButton(text, body);
    button->setStyleSheet(QStringLiteral("btn_workflow"));
    button->setProperty(EntryTypeProperty, static_cast<int>(type));
    body->layout()->addWidget(button);
    m_entries << button;
    connect(button, &QPushButton::clicked, this, [this, type] { emit sgWorkflowChosen(type); });
    return button;
}

QPushButton* WorkflowSelector::entryButton(eWorkflowType type) const
{
    // The first match wins, so a type should stand in the menu only once.
    for (QPushButton* button : m_entries) {
        if (button->property(EntryTypeProperty).toInt() == static_cast<int>(type))
            return button;
    }
    return nullptr;
}

QPushButton* WorkflowSelector::sectionButton(const QString& objectName) const
{
    for (QPushButton* header : m_headers) {
        if (header->objectName() == objectName)
            return header;
    }
    return nullptr;
}

QWidget* WorkflowSelector::sectionBody(const QString& objectName) const
{
    // Relies on the name addSection composed: "ToolsMenu" finds "ToolsMenuBody". Null when no
    // section has that name.
    return findChild<QWidget*>(objectName + QStringLiteral("Body"));
}
