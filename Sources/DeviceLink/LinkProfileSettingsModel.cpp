/*
 * Computes the black curve for display and the default link name, both from the current workflow's
 * settings. The curve goes out by signal, while the name is written back into the workflow.
 */
#include "LinkProfileSettingsModel.h"

#include "LinkProfileWorkflow.h"
#include "QuartzelSDKWrapper.h"

#include <QFileInfo>

namespace LinkProfileSettingsModelDetail {

constexpr int NamePartLength = 29;

QString namePart(const QString& path, const QString& fallback)
{
    // Only the last suffix is dropped before the cut to 29 characters: "a.b.icc" gives "a.b". An
    // empty path gives an empty base and so the fallback.
    const QString base = QFileInfo(path).completeBaseName().left(NamePartLength);
    return base.isEmpty() ? fallback : base;
}

}

int LinkProfileSettingsModel::blackCurveStrength(int blackCurve)
{
    switch (blackCurve) {
    case 0:
        return 3;
    case 1:
        return 1;
    case 2:
        return 5;
    default:
        return -1;
    }
}

void LinkProfileSettingsModel::calculateBlackCurve()
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    const LinkProfileInfo& settings = workflow->linkSettings();
    QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
    QList<BlackCoordinate> points = engine->getPresetBlackCurvePoints(
        double(settings.blackStart), settings.maxBlack, blackCurveStrength(settings.blackCurve));
    // With a black start of 0 the first preset point is left out of the sampling; removeFirst()
    // needs a list that is not empty.
    if (settings.blackStart == 0 && !points.isEmpty())
        points.removeFirst();
    emit sgUpdateCurve(engine->sampleBlackCurve(points, CurveSampleCount));
}

bool LinkProfileSettingsModel::makeDefaultLinkName()
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return false;
    const QString& source = workflow->profilePath(0);
    const QString& destination = workflow->profilePath(1);
    // Works on a copy, so the other settings go back unchanged with the new name.
    LinkProfileInfo settings = workflow->linkSettings();
    settings.linkProfileName = LinkProfileSettingsModelDetail::namePart(source, QStringLiteral("Source"))
        + QLatin1Char('_') + LinkProfileSettingsModelDetail::namePart(destination, QStringLiteral("Destination"));
    workflow->setLinkSettings(settings);
    // The name is already stored, even when the answer is false. Paths are compared as exact text,
    // and an empty one counts as no clash.
    return source.isEmpty() || destination.isEmpty() || source != destination;
}
