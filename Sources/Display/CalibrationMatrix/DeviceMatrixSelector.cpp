/*
 * Prefers the set stored in the display's record over the list's answer, and ends the life of the
 * list reader it holds.
 */
#include "DeviceMatrixSelector.h"

#include "DeviceProfileRecord.h"
#include "MatrixXMLParser.h"

DeviceMatrixSelector::DeviceMatrixSelector(QObject* parent)
    : QObject(parent)
    , m_parser(MatrixXMLParser::instance())
{
}

DeviceMatrixSelector::~DeviceMatrixSelector()
{
    // Forgotten before it is deleted, so a later instance() makes a new reader.
    MatrixXMLParser::forgetInstance();
    delete m_parser;
}

QString DeviceMatrixSelector::technologyType(const DeviceProfileRecord& record, const QString& displayKey) const
{
    if (!record.calibrationMatrix.isEmpty())
        return record.calibrationMatrix;
    return m_parser->technologyType(displayKey);
}
