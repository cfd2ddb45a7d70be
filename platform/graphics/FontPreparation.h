#pragma once

// Reading the system's font configuration and opening the text face take tens of milliseconds.
// The program begins that work on a worker thread as it starts: the thread that began it finds its
// fonts ready when it first lays out text, instead of loading them in the middle of its first
// screen. Other threads load their own fonts on first use, as before.

namespace gfx {

// Prepares the calling thread's fonts on a worker thread. Calling it again does nothing.
void startPreparingFonts();

}  // namespace gfx
