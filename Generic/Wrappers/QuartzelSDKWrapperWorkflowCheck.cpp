/*
 * Decides whether a profile may be used in a workflow, asking first who made it, then whether it
 * carries CxF data, then whether its colour space fits the chart. The first failed question ends
 * the check with false.
 */
#include "QuartzelSDKWrapper.h"

#include "CxfMessages.h"
#include "CxfWrapper.h"

#include <QCoreApplication>

namespace {

constexpr int printerRgbKind = 4;
constexpr int rgbChart = 0;

// RGB, CMYK and CMYK+1 to +4 printer profiles.
bool isPrinterKind(int kind)
{
    return kind == 4 || kind == 8 || kind == 16 || kind == 32 || kind == 64 || kind == 128;
}

// A workflow type not listed here falls to default and skips the colour space comparison.
bool isPrinterWorkflow(eWorkflowType type)
{
    switch (type) {
    case eWorkflowType::PrinterProfileEasy:
    case eWorkflowType::PrinterProfilePro:
    case eWorkflowType::PrinterProfileOptimization:
    case eWorkflowType::PrinterProfileOBC:
    case eWorkflowType::PrinterProfileLinearization:
    case eWorkflowType::PrinterQA:
        return true;
    default:
        return false;
    }
}

void warn(const char* text)
{
    CxfMessages::warning(QCoreApplication::translate("QuartzelSDKWrapper", text));
}

}

bool QuartzelSDKWrapper::checkProfileForWorkflow(const QString& profilePath, int chartColorSpace,
                                                 eWorkflowType workflowType)
{
    CxfWrapper* cxf = CxfWrapper::getInstance();
    // The flag governs the check itself and not just the message: with it off, the creator and OBC
    // tests are passed over while the later ones still run.
    if (m_profileErrorDialogsEnabled && !isOwnProfile(profilePath)) {
        warn("This profile was not created by Quorvane\nand cannot be modified or optimized further.");
        disableProfileErrorDialogs();
        return false;
    }
    if (workflowType == eWorkflowType::PrinterProfileOBC && m_profileErrorDialogsEnabled
        && !isOBCProfile(profilePath)) {
        warn("This profile is not an OBC profile. Hence, cannot be used in this workflow.");
        disableProfileErrorDialogs();
        return false;
    }
    const int kind = getProfileType(profilePath);
    if (isPrinterKind(kind) && !cxf->checkProfileHasCxf(profilePath))
        return false;
    if (!isPrinterWorkflow(workflowType))
        return true;
    // Kind 4 needs chart space 0, and the other kinds need a different one: kind 8 with chart
    // space 1 passes, kind 8 with 0 is refused.
    if (kind == printerRgbKind && chartColorSpace != rgbChart) {
        warn("Profile's color space is RGB, but CMYK was expected.");
        return false;
    }
    if (kind != printerRgbKind && chartColorSpace == rgbChart) {
        warn("Profile's color space is CMYK, but RGB was expected.");
        return false;
    }
    return true;
}
