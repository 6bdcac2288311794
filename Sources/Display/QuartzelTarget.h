#pragma once

#include "Patch.h"

#include <Quartzel.h>

#include <QList>

// Hands the test-patch model the next batch of targets of the colour engine's
// display-profile object, and the engine's uniformity targets, as patches.
// The object stays its creator's.
class QuartzelTarget
{
public:
    QuartzelTarget() = default;
    virtual ~QuartzelTarget() = default;

    void setProfileObject(QuvDisplayProfileObjectRef object) { m_profileObject = object; }
    // Appends the engine's next batch to patches.
    virtual bool getNextTarget(QList<Quvx::Patch>& patches);
    // Empties patches, then fills them with the uniformity primary targets.
    virtual bool getUniformityPatches(QList<Quvx::Patch>& patches);

private:
    QuvDisplayProfileObjectRef m_profileObject = nullptr;
};
