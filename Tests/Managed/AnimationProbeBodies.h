#pragma once

#include <string>

#include "LogCapture.h"

// The native halves of the probe of AnimationProbe.bindings.

// The capture of the running table; null between tables.
LogCapture*& RunningAnimationTableLog();
std::string AnimationLoggedText();
void ClearAnimationLoggedText();
void StepAnimationFrame(int framesPerSecond);
