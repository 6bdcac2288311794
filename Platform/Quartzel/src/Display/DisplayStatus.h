#pragma once

namespace QuartzelDisplay {

// Outcome of a display service.
enum class DisplayStatus {
    Ok,
    CloneMode,             // the list is complete, but displays mirror each other
    NoDisplay,             // no X server with RandR 1.2, or no active output
    UnsupportedSession,    // Wayland: gamma ramps and root windows are out of reach
    NoSuchDisplay,         // no display has that index
    LutTooShort,           // fewer than 768 values
    NoVideoLut,            // the display's CRTC has no gamma ramp
    LutReadFailed,
    LutWriteFailed,
    FileUnreadable,
    NotADisplayProfile,
    InstallFailed,
    NoProfile,             // the display's profile cannot be named
    ProfileFoundByContent, // path found from the bytes the X server holds: still valid
};

}
