#pragma once

// The modes of a light, apart from its type (LightType of the device).

// Stored as int; any other number counts as automatic.
enum LightRenderMode : int
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2
};

// How a light takes part in lightmaps; stored as int.
enum LightmappingMode : int
{
    kLightmappingRealtimeOnly = 0,
    kLightmappingAuto = 1,
    kLightmappingBakedOnly = 2  // once actually lightmapped, no part at run time
};

// How a light's texture is placed by ComputeLightMatrix.
enum LightMatrixMode
{
    kLightMatrixSpot = 0,
    kLightMatrixPoint = 1,
    kLightMatrixDirectionalCookie = 2,
    kLightMatrixDirectional = 3
};

// Stored as int; every number but kShadowNone casts shadows, soft from kShadowSoft up.
enum LightShadowType : int
{
    kShadowNone = 0,
    kShadowHard = 1,
    kShadowSoft = 2
};
