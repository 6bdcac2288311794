#pragma once

#include "ColorToolsLogger.h"
#include "DisplayProfileUtil.h"
#include "IccProfileModel.h"
#include "StartUp.h"
#include "TestXServer.h"

#include <QByteArray>
#include <QVector>

// What the profile-step tests share: the edition's names, the colour-tools
// logs, no colour daemon, a silent alert, and the test X server's first
// video LUT and profile property, put back when the object goes.
class ProfileStepTestSetup
{
public:
    ProfileStepTestSetup()
    {
        StartUp::applyEditionNames();
        Quvx::ColorToolsLogger::getInstance();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent");
        IccProfileModel::setAlertSound([](int) {});
        m_lut = DisplayProfileUtil::currentLuts(0);
        if (!m_lut.isEmpty())
            m_profile = m_x.rootProperty("_ICC_PROFILE");
    }
    ~ProfileStepTestSetup()
    {
        if (m_lut.isEmpty())
            return;
        DisplayProfileUtil::setLuts(0, m_lut);
        m_x.setRootProperty("_ICC_PROFILE", m_profile);
    }
    ProfileStepTestSetup(const ProfileStepTestSetup&) = delete;
    ProfileStepTestSetup& operator=(const ProfileStepTestSetup&) = delete;

    // False when the server has no RandR output to change.
    bool hasOutput() const { return !m_lut.isEmpty(); }
    const TestXServer& server() const { return m_x; }

private:
    TestXServer m_x;
    QVector<quint16> m_lut;
    QByteArray m_profile;
};
