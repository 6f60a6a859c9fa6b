#include "Runtime/BaseClasses/PlayerLoopHooks.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit PlayerLoopHooks s_Hooks = {};
constinit uint32_t s_FrameCounter = 0;

constinit SeamField<PlayerLoopHook> s_HookFields[] = {
    {"PlayerLoopHooks.animatorFixedPass2", SeamNeed::kRequired, s_Hooks.animatorFixedPass2},
    {"PlayerLoopHooks.animatorUpdatePass2", SeamNeed::kRequired, s_Hooks.animatorUpdatePass2},
    {"PlayerLoopHooks.animatorUpdatePass1", SeamNeed::kRequired, s_Hooks.animatorUpdatePass1},
    {"PlayerLoopHooks.animatorFixedPass1", SeamNeed::kRequired, s_Hooks.animatorFixedPass1},
    {"PlayerLoopHooks.physicsFixedUpdate", SeamNeed::kRequired, s_Hooks.physicsFixedUpdate},
    {"PlayerLoopHooks.physicsInterpolate", SeamNeed::kRequired, s_Hooks.physicsInterpolate},
    {"PlayerLoopHooks.physicsSimulatePaused", SeamNeed::kRequired, s_Hooks.physicsSimulatePaused},
    {"PlayerLoopHooks.clothUpdate", SeamNeed::kRequired, s_Hooks.clothUpdate},
    {"PlayerLoopHooks.physicsResetInterpolations", SeamNeed::kRequired, s_Hooks.physicsResetInterpolations},
    {"PlayerLoopHooks.physics2DInterpolate", SeamNeed::kRequired, s_Hooks.physics2DInterpolate},
    {"PlayerLoopHooks.physics2DFixedUpdate", SeamNeed::kRequired, s_Hooks.physics2DFixedUpdate},
    {"PlayerLoopHooks.physics2DResetInterpolations", SeamNeed::kRequired, s_Hooks.physics2DResetInterpolations},
    {"PlayerLoopHooks.navMeshUpdate", SeamNeed::kRequired, s_Hooks.navMeshUpdate},
    {"PlayerLoopHooks.legacyAnimationUpdateAlt", SeamNeed::kUnused, s_Hooks.legacyAnimationUpdateAlt},
    {"PlayerLoopHooks.legacyAnimationUpdate", SeamNeed::kRequired, s_Hooks.legacyAnimationUpdate},
};
const SeamListing s_HookFieldsListing{s_HookFields};
}

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_Hooks;
}

uint32_t GetPlayerFrameCounter()
{
    return s_FrameCounter;
}

void AdvancePlayerFrameCounter()
{
    ++s_FrameCounter;
}
