#pragma once

// The waits of the full-screen pages between painting a patch and measuring
// it. Tests that run whole measuring runs shorten them by a factor; the
// program always waits the full time.
namespace DisplayPatchTiming {

// Factor applied to every wait (1 unless a test sets it; clamped to 0.01..1).
void setScale(double scale);
double scale();
// The wait of ms milliseconds after the factor, at least 1 ms.
int scaled(int ms);

}
