#include "MarendoCustomization.h"

MarendoCustomization::MarendoCustomization()
    : Customization(QStringLiteral("Marendo"), QStringLiteral("Tintora"))
{
}

QString MarendoCustomization::resourcePrefix() const
{
    return QStringLiteral(":/Marendo/");
}

// A display maker's edition: no printer asset sections.
bool MarendoCustomization::showsMeasurementAssets() const
{
    return false;
}

bool MarendoCustomization::showsPatchSetAssets() const
{
    return false;
}

bool MarendoCustomization::showsProfileAssets() const
{
    return false;
}

bool MarendoCustomization::showsTestChartAssets() const
{
    return false;
}

QString MarendoCustomization::displayModelName() const
{
    return QStringLiteral("KQT");
}

bool MarendoCustomization::hasThirdCalibrationPreset() const
{
    return true;
}

int MarendoCustomization::calibrationProgressSteps() const
{
    return 12;
}

bool MarendoCustomization::supportsUniformityCorrectionStep() const
{
    return true;
}
