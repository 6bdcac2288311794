#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// The display technology list "displayTechTypes.xml", read once per process
// into a table of display key to correction-set name: the product folder's
// copy when there is one, else the one installed in the program's Resources.
class MatrixXMLParser : public QObject
{
    Q_OBJECT
public:
    // The reader, made (and the file read) on first use.
    static MatrixXMLParser* instance();
    // Made on first use; the selector that holds the reader deletes it.
    static void forgetInstance();

    // The correction-set name of the display key (case ignored); "Generic Type 9" when not listed.
    QString technologyType(const QString& displayKey) const;

private:
    MatrixXMLParser();
    bool readFile(QString& error);

    QMap<QString, QString> m_table;
};
