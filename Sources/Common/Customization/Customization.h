#pragma once

#include "WorkflowTypes.h"

#include <QObject>
#include <QString>

class WorkFlow;

// The edition object: names, pictures, texts and limits of one edition of the
// program. One instance per process, made on first use and never freed.
class Customization : public QObject
{
    Q_OBJECT
public:
    static Customization* getInstance();

    // Organisation (maker) and application (product) names: they name the
    // settings store, the product folder and every log file.
    QString organizationName() const { return m_organizationName; }
    QString applicationName() const { return m_applicationName; }

    // Prefix of the edition's translation files ("<prefix><language>.qm").
    virtual QString translationPrefix() const;
    // Root of the edition's pictures in the resource tree; callers append a file name.
    virtual QString resourcePrefix() const;
    // Folder of the edition's style pictures (overlays, guides); callers append a file name.
    virtual QString styleResourcePrefix() const;
    // Splash picture shown during start-up.
    virtual QString splashImage() const;
    // Appcast feed checked for updates when the user has set none; empty
    // (no check) unless an edition has one.
    virtual QString updateFeedUrl() const;
    // Whether the display black point may be taken from a printer profile.
    virtual bool allowsBlackPointFromPrinterProfile() const;
    // Whether measured patches are drawn over the screen; the 160 and
    // 250 cd/m2 luminance targets are left out when true.
    virtual bool drawsPatchOverlay() const;
    // A new workflow object of the type, owned by the caller; never null.
    virtual WorkFlow* createWorkflow(eWorkflowType type);
    // Folder of the step-button pictures; callers append a file name.
    virtual QString workflowButtonResourcePrefix() const;
    // Whether this is the printer maker's edition.
    virtual bool isPrinterMakerEdition() const;
    // Whether the edition offers projector workflows.
    virtual bool showsProjectorSection() const;
    // Whether the edition uses its alternate look.
    virtual bool useAlternateStyle() const;
    // Whether the colorimeter is to load a calibration file; fills its path when so.
    virtual bool loadsCalibrationFile(QString& path) const;

    // The instrument kinds the edition offers.
    bool isLumo3Supported() const { return true; }
    bool isVexaSupported() const { return true; }
    bool isGantrelSupported() const { return true; }
    bool isOstrelSupported() const { return true; }
    bool isNuboSupported() const { return false; }

protected:
    Customization(const QString& organizationName, const QString& applicationName);

private:
    QString m_organizationName;
    QString m_applicationName;
};
