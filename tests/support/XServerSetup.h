#pragma once

// Makes a bare X server (Xvfb, no window manager) fit for JUCE windows in a test program that is
// not a JUCE application. Without a window manager the usual ICCCM/EWMH atoms do not exist, JUCE
// sets properties with atom 0, and Xlib's default error handler ends the process.
namespace XServerSetup
{
    // Creates the atoms and installs an error handler that counts errors. Call before the first
    // use of JUCE's display (ComponentHarness::hasDisplay included). False without an X server.
    bool prepare();

    // X errors seen since prepare(): with the atoms in place, each one is a real finding.
    int errors();
} // namespace XServerSetup
