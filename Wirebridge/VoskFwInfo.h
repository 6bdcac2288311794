#pragma once

// Hub firmware images: the signature search, the detail strings and the
// container id of the information record.

#include "Wirebridge.h"

#include <cstdint>

// Offset of the image signature (55 AA, AA 55 or 3C C3 at size - 256,
// size - 512, ..., searched from the end), or -1.
long FwFindSignature(const uint8_t* image, long size);
int FwInitFromBuffer(FwImageInfo* info, bool requireSignature, const uint8_t* bytes, long size);
// Reads up to three detail strings from an area of limit bytes.
void GetStrInfo(const uint8_t* area, int limit, char* first, char* second, char* third);
void FwGetDetailStrInfo(FwImageInfo* info);
void FwGetContainerID(FwImageInfo* info);
int FwSetDetailStrInfo(FwImageInfo* info, const char* first, const char* second, const char* third);
int FwSetContainerID(FwImageInfo* info, const char* text);
