#pragma once

// Which update moves an audio component's 3D attributes; stored as int, as scripts may set any.
enum AudioVelocityUpdateMode : int
{
    kVelocityUpdateModeAuto = 0,
    kVelocityUpdateModeFixed = 1,
    kVelocityUpdateModeDynamic = 2
};

// How a source's gain falls with distance; stored as int. A number outside these is kept and
// does not attenuate.
enum AudioRolloffMode : int
{
    kRolloffLogarithmic = 0,
    kRolloffLinear = 1,
    kRolloffCustom = 2
};
