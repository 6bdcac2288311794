#pragma once

#include <QObject>

class DisplayProfileOptionsInfo;

namespace Quvx {
class MeasuredColorValue;
}

// The ambient-light page's model: the room's illuminance from a measurement
// into the options record.
class DisplayAmbientPageModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayAmbientPageModel(DisplayProfileOptionsInfo* options);

    // Stores the value's lux as the ambient illuminance; false (the stored
    // value unchanged) when it holds none.
    bool setAmbientLux(const Quvx::MeasuredColorValue& measured);
    int displayIndex() const;

private:
    DisplayProfileOptionsInfo* m_options;
};
