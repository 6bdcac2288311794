/*
 * Keeps the values one calibration aims at and offers two ways in: setters that answer with a
 * bool, and public fields that can be touched directly. An object starts from one colour space
 * type given to its constructor. The lookup tables are static, so all objects share them.
 */
#pragma once

// The target of one hardware calibration: primaries, white point, tone
// response, luminance and brightness, with the presets of the standard spaces.

#include "ColorCalibrator.h"
#include "xyColorValue.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <vector>

class DisplayColorSpace
{
public:
    explicit DisplayColorSpace(ColorCalibrator::eDisplayColorSpace type);
    // Virtual, so an object of a derived class is destroyed in full when the controller deletes
    // the entries of its colour space map through base pointers.
    virtual ~DisplayColorSpace();

    bool setRedPrimary(const CVAL::xyColorValue& value);
    bool setGreenPrimary(const CVAL::xyColorValue& value);
    bool setBluePrimary(const CVAL::xyColorValue& value);
    bool setWhitePoint(const CVAL::xyColorValue& value);
    bool setWhitePointIlluminant(ColorCalibrator::eCIEIlluminant illuminant);
    bool setWhitePointIlluminant(const QString& name);
    bool setWhitePointNative();
    bool isWhitePointNative() const;
    bool whitePointName(QString& name) const;
    bool setGamma(double gamma);
    bool setsRGBGamma();
    bool setLuminance(double luminance);
    bool setNativeLuminance();
    bool setTransferFunction(double exponent);
    // A braced single number such as {2.2} selects the double overload, so a table of one point
    // needs an explicit std::vector.
    bool setTransferFunction(const std::vector<double>& points);
    bool isCustom() const;
    QString name() const;
    bool typeNotCustom(const QString& location) const;

    static ColorCalibrator::eDisplayColorSpace type(const QString& name);
    static bool isNonQuartzel(ColorCalibrator::eDisplayColorSpace type);

    // Fields the display controller reads and writes.
    ColorCalibrator::eDisplayColorSpace m_type;
    CVAL::xyColorValue m_redPrimary;
    CVAL::xyColorValue m_greenPrimary;
    CVAL::xyColorValue m_bluePrimary;
    CVAL::xyColorValue m_whitePoint;
    // Starts at -1 through a cast, as m_whitePointType does, so neither is fit for use as an index
    // until it has been set.
    ColorCalibrator::eCIEIlluminant m_whitePointIlluminant = ColorCalibrator::eCIEIlluminant(-1);
    int m_whitePointType = -1;
    bool m_sRGBGamma = false;
    bool m_nativeLuminance = false;
    double m_luminance = 0.0;
    double m_brightness = 0.0;
    double m_gamma = 0.0;
    double m_transferExponent = 0.0;
    std::vector<double> m_transferTable;

private:
    static void initTypes();
    void initColorSpace(ColorCalibrator::eDisplayColorSpace type);
    bool initWhitePoint(int engineSpace);

    static QMap<int, QString> _names;
    static QMap<int, QString> _whites;
    static QSet<int> _nonQuartzel;
};
