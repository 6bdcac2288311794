/*
 * Holds the state of a printer-QA choice and converts its wedge type and reference file name to
 * and from text attributes. The two patch lists are copied and reset with the rest but do not go
 * into the attributes.
 */
#include "PrinterQAInfo.h"

#include "ControlWedgeNames.h"

namespace {

const QString KeyControlWedgeType = QStringLiteral("ControlWedgeType");
const QString KeyReferenceFileName = QStringLiteral("ReferenceFileName");

}

PrinterQAInfo::PrinterQAInfo() = default;

PrinterQAInfo::~PrinterQAInfo() = default;

// QObject cannot be copied, so the fields are assigned by hand; a new field needs a line here and
// in reset().
PrinterQAInfo& PrinterQAInfo::operator=(const PrinterQAInfo& other)
{
    if (this == &other)
        return *this;
    controlWedgeType = other.controlWedgeType;
    controlWedgePatches = other.controlWedgePatches;
    referenceFileName = other.referenceFileName;
    referencePatches = other.referencePatches;
    return *this;
}

void PrinterQAInfo::reset()
{
    controlWedgeType = -1;
    controlWedgePatches.clear();
    referenceFileName.clear();
    referencePatches.clear();
}

QMap<QString, QString> PrinterQAInfo::toAttributeMap() const
{
    QMap<QString, QString> attributes;
    attributes.insert(KeyReferenceFileName, referenceFileName);
    attributes.insert(KeyControlWedgeType, OptionTable::name(controlWedgeNames(), controlWedgeType));
    return attributes;
}

// A key that is absent leaves its field unchanged, so call reset() first when old values must not
// remain.
bool PrinterQAInfo::fromAttributeMap(const QMap<QString, QString>& attributes)
{
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (it.key() == KeyReferenceFileName)
            referenceFileName = it.value();
        else if (it.key() == KeyControlWedgeType)
            controlWedgeType = OptionTable::code(controlWedgeNames(), it.value(), 0);
    }
    return true;
}
