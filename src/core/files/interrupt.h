#pragma once

namespace halvek {

// The temporary file of the write in progress (one at a time), so that an interruption can
// remove it; nullptr forgets it. Used by the atomic write.
void OznacRozepsanySoubor(const char* cesta);

// Removes the temporary file of a write in progress, if there is one. Safe in a signal
// handler; the window calls it when it is closed in the middle of a write.
void SmazRozepsanySoubor();

// From now on SIGINT, SIGTERM and SIGHUP remove that temporary file first and then end the
// program as the signal would have.
void SmazRozepsanyPriPreruseni();

} // namespace halvek
