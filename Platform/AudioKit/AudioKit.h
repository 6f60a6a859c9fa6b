#pragma once

// The audio kit: a software mixer with channels, channel groups, DSP units, 3D sound, reverb
// zones and recording, over our WAV reader and the Vorbis, MPEG and tracker decoders, playing to
// SDL2 audio, a WAV file or nowhere.
#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/PlatformAudio.h"
#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
