#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class DisplayProfileOptionsInfo;

// Restores the display's saved monitor settings (those from before the
// calibration when `before` is true, else the new ones), then installs and
// activates the profile, which also loads its video LUT. Failures are
// appended to failureText without separator; true when there is none.
bool restoreDisplayLutsAndActivateProfile(const QString& profilePath, int displayIndex, bool before,
                                          QString& failureText);

// When the program quits during a display or projector profiling run, lets
// the system and the display sleep again and leaves the display with the new
// profile, else the previous one.
class QuitDisplayHandler : public QObject
{
    Q_OBJECT
public:
    // The options record is not owned.
    explicit QuitDisplayHandler(DisplayProfileOptionsInfo* options, QObject* parent = nullptr);

public slots:
    void aboutToQuit();

private:
    QString profileToKeep() const;

    DisplayProfileOptionsInfo* m_options;
};

// Reference printing conditions offered for an industry-standard target of
// the display QA reference page, by number; empty for an unknown target.
QMap<int, QString> referencePrintingConditions(int targetIndex);
