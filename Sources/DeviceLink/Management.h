#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The printer maker's management page: the installed drivers of the Stavro
// 4460 and the source attributes its attribute page reports.
class Management : public QWidget
{
    Q_OBJECT
public:
    explicit Management(QWidget* parent = nullptr);
    ~Management() override;

    // Lists the model's drivers, then queries the printer.
    void findPrinters();
    void setupTable();
    // Keeps the address, then queries.
    void queryAddress(const QString& address);
    void queryLater(int milliseconds);
    struct InstalledPrinter
    {
        QString name;
        QString driver;
    };
    // Every printer that the printer finder reports, in its order.
    static QList<InstalledPrinter> installedPrinters();
    static QStringList installedPrinterNames();

    QComboBox* printerList() const { return m_printerList; }
    QTableWidget* profileList() const { return m_profileList; }
    QLabel* selectLabel() const { return m_label; }

public slots:
    // Empties the table and asks the printer at the management address
    // setting for its attribute page.
    void query();
    void parse(QStringList list);

private:
    QString m_address;
    QLabel* m_label;
    QComboBox* m_printerList;
    QTableWidget* m_profileList;
};
