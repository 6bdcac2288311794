#pragma once

// What one hardware calibration targets and produces: profile and display
// names, the folder of calibration files, the target colour space, the optimum
// contrast, the 3x3 matrix and the input and output LUTs of the three channels.

#include "ColorCalibrator.h"

#include <QString>

#include <memory>
#include <vector>

class DisplayColorSpace;

class CalibrationState
{
public:
    CalibrationState();
    virtual ~CalibrationState();

    void setColorSpace(ColorCalibrator::eDisplayColorSpace type);
    DisplayColorSpace* colorSpace() const { return m_colorSpace.get(); }
    bool setOptimumContrast(double contrast);
    double optimumContrast() const { return m_optimumContrast; }
    bool setColorMatrix(const std::vector<double>& matrix);
    bool colorMatrix(std::vector<double>& matrix) const;
    void setCalibrationPath(const QString& path);

    QString m_profileName;
    QString m_displayIdentifier;
    QString m_calibrationPath;
    std::vector<double> m_colorMatrix;
    std::vector<unsigned short> m_redPreLut;
    std::vector<unsigned short> m_greenPreLut;
    std::vector<unsigned short> m_bluePreLut;
    std::vector<unsigned short> m_redPostLut;
    std::vector<unsigned short> m_greenPostLut;
    std::vector<unsigned short> m_bluePostLut;

private:
    std::unique_ptr<DisplayColorSpace> m_colorSpace;
    double m_optimumContrast = 0.0;
};
