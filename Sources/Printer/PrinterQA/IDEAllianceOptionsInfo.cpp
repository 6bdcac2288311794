/*
 * Assigns the texts one by one because QObject cannot be copied; a text member added to the class
 * must be added here too.
 */
#include "IDEAllianceOptionsInfo.h"

IDEAllianceOptionsInfo& IDEAllianceOptionsInfo::operator=(const IDEAllianceOptionsInfo& other)
{
    companyName = other.companyName;
    location = other.location;
    client = other.client;
    brand = other.brand;
    jobID = other.jobID;
    substrate = other.substrate;
    printedOn = other.printedOn;
    description = other.description;
    return *this;
}
