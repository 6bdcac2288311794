/*
 * Builds the page, looks up the installed printers and fills the table from an HTTP reply. The
 * constructor lays out the widgets, lists the printers that fit the model and sends the first
 * query straight away. The reply arrives later: HTTPHandler's signal carries it as a string list
 * to parse, which writes the rows. The combo box and the table must therefore exist before
 * findPrinters or query runs.
 */
#include "Management.h"

#include "FormBuilding.h"
#include "HTTPHandler.h"
#include "PalimorSettings.h"
#include "QuartzelUtilities.h"

#include <Quartzel.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ManagementDetail {

// Matched as a substring of a printer's name or driver. The message in findPrinters spells the
// model out itself, so a change here needs one there too.
const QString ModelName = QStringLiteral("Stavro 4460");
// The two literals join into one path, and the comma that ends the first half separates the two
// requested attributes.
const QString AttributeQuery = QStringLiteral(
    "/get-printer-attributes?requested-attributes=undefined-source-cmyk-text-supported,"
    "undefined-source-rgb-text-supported");

QPushButton* pageButton(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* button = FormBuilding::plainButton(parent, name);
    button->setText(text);
    return button;
}

}

Management::Management(QWidget* parent)
    : QWidget(parent)
{
    using namespace FormBuilding;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Form"));
    resize(690, 448);
    setWindowTitle(tr("Management"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    m_label = make<QLabel>(this, "label_9");
    m_label->setText(tr("Select Printer:"));
    m_label->setMaximumHeight(24);
    setStyleClass(m_label, "noneexpandablebutton");
    m_label->setMouseTracking(true);
    m_printerList = make<QComboBox>(this, "_printerList");
    m_printerList->setFixedSize(232, 22);
    m_printerList->setMouseTracking(true);
    top->addWidget(m_label);
    top->addWidget(m_printerList);
    column->addLayout(top);
    auto* bottom = new QHBoxLayout();
    m_profileList = make<QTableWidget>(this, "_profileList");
    bottom->addWidget(m_profileList);
    auto* buttons = new QVBoxLayout();
    buttons->addItem(expandingV());
    buttons->addWidget(ManagementDetail::pageButton(this, "btnDelete", tr("Delete")));
    buttons->addWidget(ManagementDetail::pageButton(this, "btnAdd", tr("Add...")));
    buttons->addWidget(ManagementDetail::pageButton(this, "btnSave", tr("Save...")));
    buttons->addItem(expandingV());
    bottom->addLayout(buttons);
    column->addLayout(bottom);
    // The order matters: findPrinters ends in a query, whose clear() also removes header labels.
    // setupTable sets them afterwards, before any reply can be parsed.
    findPrinters();
    setupTable();
}

Management::~Management() = default;

QList<Management::InstalledPrinter> Management::installedPrinters()
{
    QList<InstalledPrinter> printers;
    KZRStatus status = KZR_SUCCESS;
    QuvPrinterFinderRef finder = QuvPrinterFinderObjectCreate(&status);
    if (!finder)
        return printers;
    // Converts an engine string and then releases it, so the loop below leaks none. A null string
    // skips the release.
    const auto text = [](QuvUniStringRef engineText) {
        const QString value = fromUniString(engineText);
        if (engineText)
            QuvUniStringRelease(engineText);
        return value;
    };
    const int count = QuvPrinterFinderGetNumberOfPrinters(finder, &status);
    for (int i = 0; i < count; ++i) {
        const QString name = text(QuvPrinterFinderGetPrinterName(finder, i, &status));
        printers.append({name, text(QuvPrinterFinderGetDriverName(finder, i, &status))});
    }
    QuvPrinterFinderObjectRelease(finder, &status);
    return printers;
}

QStringList Management::installedPrinterNames()
{
    QStringList names;
    for (const InstalledPrinter& printer : installedPrinters())
        names << printer.name;
    return names;
}

// Print queue names hold no blanks, so the model is also looked for in the driver's name.
void Management::findPrinters()
{
    // Either match is enough, and case is ignored. A queue "Office_2" with the driver "STAVRO 4460
    // PS" is listed as "Office_2", since the queue name is shown in both cases.
    for (const InstalledPrinter& printer : installedPrinters())
        if (printer.name.contains(ManagementDetail::ModelName, Qt::CaseInsensitive)
            || printer.driver.contains(ManagementDetail::ModelName, Qt::CaseInsensitive))
            m_printerList->addItem(printer.name);
    if (m_printerList->count() == 0)
        m_label->setText(QStringLiteral("Select Printer:\tNo Tessaly Stavro 4460 print drivers found!"));
    query();
}

void Management::setupTable()
{
    m_profileList->setRowCount(1);
    m_profileList->setColumnCount(3);
    m_profileList->setHorizontalHeaderLabels(
        {QStringLiteral("Printer"), QStringLiteral("Color Space"), QStringLiteral("IP Address")});
}

void Management::query()
{
    m_profileList->clear();
    auto* handler = new HTTPHandler;
    connect(handler, &HTTPHandler::sgDoneParsing, this, &Management::parse);
    // The handler is done with its one request once it has reported.
    connect(handler, &HTTPHandler::sgDoneParsing, handler, &QObject::deleteLater);
    // Covers a page that is destroyed before the reply comes; otherwise the handler, which has no
    // parent, could stay behind.
    connect(this, &QObject::destroyed, handler, &QObject::deleteLater);
    handler->get(ManagementDetail::AttributeQuery, PalimorSettings::instance()->printerManagementAddress());
}

void Management::queryAddress(const QString& address)
{
    m_address = address;
    query();
}

void Management::queryLater(int milliseconds)
{
    // With this page as the timer's context object, a page destroyed before the time is up gets no
    // call.
    QTimer::singleShot(milliseconds, this, &Management::query);
}

void Management::parse(QStringList list)
{
    // Rows follow the reply: three strings give rows 0 to 2, and an empty list leaves no rows.
    // Only column 0 is filled, and the table owns the items.
    m_profileList->setRowCount(list.size());
    for (int row = 0; row < list.size(); ++row)
        m_profileList->setItem(row, 0, new QTableWidgetItem(list.at(row)));
}
