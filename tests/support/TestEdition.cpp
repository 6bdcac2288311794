/*
 * Asks for the Customization singleton once, so that it exists.
 */
#include "TestEnvironment.h"

#include "Customization.h"

void PalimorTest::installEdition()
{
    Customization::getInstance();
}
