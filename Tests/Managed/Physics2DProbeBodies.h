#pragma once

#include <string>

#include "LogCapture.h"

// The native halves of the probe of Physics2DProbe.bindings.

// The capture of the running table; null between tables.
LogCapture*& RunningPhysics2DTableLog();
std::string Physics2DLoggedText();
void ClearPhysics2DLoggedText();
void StepPhysics2DWorld();
