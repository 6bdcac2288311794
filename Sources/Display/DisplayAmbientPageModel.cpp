/*
 * Moves the lux value of a measurement into the display options record and reads the display index
 * from the same record, which the page holds by plain pointer and does not delete.
 */
#include "DisplayAmbientPageModel.h"

#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"

DisplayAmbientPageModel::DisplayAmbientPageModel(DisplayProfileOptionsInfo* options)
    : QObject(nullptr)
    , m_options(options)
{
}

bool DisplayAmbientPageModel::setAmbientLux(const Quvx::MeasuredColorValue& measured)
{
    double lux = 0;
    if (!measured.lux(lux)) {
        Logger::displayInfo(QStringLiteral("Data measurement data not contain any LUX data"));
        return false;
    }
    m_options->setAmbientLux(lux);
    return true;
}

int DisplayAmbientPageModel::displayIndex() const
{
    return m_options->displayIndex();
}
