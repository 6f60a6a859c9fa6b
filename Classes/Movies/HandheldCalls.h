#pragma once

#include "Classes/Display/ActivityIndicator.h"
#include "Classes/Device/DeviceInfo.h"
#include "Classes/Movies/FullScreenMovie.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Settings/PlayerSettings.h"

// The scripts' full-screen movie: the colour's channels as bytes (ColorToBytes), then PlayMovie.
bool PlayMovieForScripting(const ScriptingStringArg& path, const ColorRGBAf& color, FullScreenMovieControlMode controlMode,
                           MovieScalingMode scalingMode);
