#pragma once

#include <QByteArray>
#include <QVector>

// Real ICC profiles made with LittleCMS for the engine-interface tests.
namespace LcmsProfiles {

// An sRGB display profile; with `calibration` (768 values, R then G then B)
// it carries them as its 'vcgt' curves.
QByteArray displayProfile(const QVector<quint16>& calibration = {});
// A Lab identity profile: a valid ICC file, but no display profile.
QByteArray labProfile();

}
