#pragma once

#include "program/ProgramOptions.h"

#include <string>

// Makes the process ready for the application: the app folder ($QUORVEX_HOME) created or made
// private to the user, and named; the bundle's resources found. False with `error` when the app
// folder cannot be made, or cannot be made private (then nothing in it is changed).
bool prepareProgramEnvironment(const ProgramOptions& options, const char* argv0, std::string& error);
