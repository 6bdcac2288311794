#pragma once

#include "CxfPrivateData.h"
#include "Objects/NameValueMap.h"
#include "Objects/ProfileParams.h"

// The engine's display, printer and device-link parameters as private data of
// a CxF3 document: an element <qz:ProfileParams Kind="Display|Printer|Link">
// holding every field (sub-objects, colour lists and maps included).
namespace Quartzel::Cxf3 {

// KZR_HANDLE_NOT_VALID for an object that is no parameter object.
PrivateNode storeProfileParams(const ProfileParams& params);
// New parameters of the stored kind; KZR_CXF_MARSHAL_ERROR for stored data
// that does not read.
RefPtr<ProfileParams> restoreProfileParams(const PrivateNode& stored);
// Reads the stored parameters into an object of the same family:
// KZR_TYPE_MISMATCH for parameters of another family.
void restoreProfileParamsInto(const PrivateNode& stored, ProfileParams& params);

bool isProfileParams(const RefCounted& object);
// The custom attributes display and printer parameters carry; null otherwise.
NameValueMapPtr customAttributesOf(const ProfileParams& params);

}
