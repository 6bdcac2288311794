#pragma once

#include <QObject>

// A model of the scanner's profile step that holds nothing of its own: no
// data, signals or operations beyond those of QObject.
class ProfileImageGenerationModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
