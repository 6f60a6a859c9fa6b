#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class SkinnedMeshRenderer;
class Transform;

// The bodies of the skinned mesh renderer internal calls that are more than a forward.

ScriptingArrayPtr SkinnedMeshBones(const SkinnedMeshRenderer& renderer);
void SetSkinnedMeshBones(SkinnedMeshRenderer& renderer, const ScriptingObjectArrayArg<Transform>& bones);
