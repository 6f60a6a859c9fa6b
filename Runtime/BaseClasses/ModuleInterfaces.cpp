#include "Runtime/BaseClasses/ModuleInterfaces.h"

namespace
{
constinit IAudio* s_Audio = nullptr;
constinit IPhysics* s_Physics = nullptr;
constinit IPhysics2D* s_Physics2D = nullptr;
constinit IRaycast* s_Raycast = nullptr;
constinit IAnimation* s_Animation = nullptr;
constinit ITerrainManager* s_Terrain = nullptr;
constinit IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
}

IAudio* GetIAudio() { return s_Audio; }
void SetIAudio(IAudio* audio) { s_Audio = audio; }
IPhysics* GetIPhysics() { return s_Physics; }
void SetIPhysics(IPhysics* physics) { s_Physics = physics; }
IPhysics2D* GetIPhysics2D() { return s_Physics2D; }
void SetIPhysics2D(IPhysics2D* physics) { s_Physics2D = physics; }
IRaycast* GetIRaycast() { return s_Raycast; }
void SetIRaycast(IRaycast* raycast) { s_Raycast = raycast; }
IAnimation* GetIAnimation() { return s_Animation; }
void SetIAnimation(IAnimation* animation) { s_Animation = animation; }
ITerrainManager* GetITerrainManager() { return s_Terrain; }
void SetITerrainManager(ITerrainManager* terrain) { s_Terrain = terrain; }
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { s_AnimationStateNetworkProvider = provider; }
