/*
 * Configures a VexaInstrument as a Nubo by changing the state after the base constructor has run,
 * so that the modes and attributes set here take precedence.
 */
#include "NuboInstrument.h"

namespace quvsim {

NuboInstrument::NuboInstrument(SimWorld& world, const QString& serialNumber, const QVariantMap& options)
    : VexaInstrument(world, QStringLiteral("Nubo"), QStringLiteral("Nubo"), serialNumber, options)
{
    if (options.value(QStringLiteral("dial")).toString() == QLatin1String("calibrate"))
        m_state.modes.clear();
    else
        m_state.modes = QStringList{QStringLiteral("ScanningReflectance"), QStringLiteral("SpotReflectance"),
                                    QStringLiteral("SpotEmission"), QStringLiteral("SpotAmbientLight")};
    // Set for either dial position, so the current mode is not empty even when the list of modes
    // is.
    m_state.mode = QStringLiteral("ScanningReflectance");
    m_state.attributes.remove(QStringLiteral("CalibratesOnButtonPress"));
    m_state.attributes.insert(QStringLiteral("AutoCalibratesOnButtonPress"), QStringLiteral("false"));
    m_state.attributes.insert(QStringLiteral("HardwareRevision"), QStringLiteral("A"));
}

}
