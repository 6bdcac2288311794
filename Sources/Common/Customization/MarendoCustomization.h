#pragma once

#include "Customization.h"

// The edition made for the display maker Marendo.
class MarendoCustomization : public Customization
{
    Q_OBJECT
public:
    MarendoCustomization();

    QString resourcePrefix() const override;
};
