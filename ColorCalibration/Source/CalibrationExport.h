#pragma once

// The calibration library builds with hidden symbols; the classes of its
// interface to the program carry this mark.
#define CALIBRATION_EXPORT __attribute__((visibility("default")))
