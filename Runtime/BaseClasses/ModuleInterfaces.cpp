#include "Runtime/BaseClasses/ModuleInterfaces.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IAudio> s_Audio{"IAudio", SeamNeed::kRequired};
const SeamListing s_AudioListing{s_Audio};
constinit Seam<IPhysics> s_Physics{"IPhysics", SeamNeed::kRequired};
const SeamListing s_PhysicsListing{s_Physics};
constinit Seam<IPhysics2D> s_Physics2D{"IPhysics2D", SeamNeed::kRequired};
const SeamListing s_Physics2DListing{s_Physics2D};
constinit Seam<IRaycast> s_Raycast{"IRaycast", SeamNeed::kRequired};
const SeamListing s_RaycastListing{s_Raycast};
constinit Seam<IAnimation> s_Animation{"IAnimation", SeamNeed::kRequired};
const SeamListing s_AnimationListing{s_Animation};
constinit Seam<ITerrainManager> s_Terrain{"ITerrainManager", SeamNeed::kRequired};
const SeamListing s_TerrainListing{s_Terrain};
constinit Seam<IAnimationStateNetworkProvider> s_AnimationStateNetworkProvider{"IAnimationStateNetworkProvider", SeamNeed::kRequired};
const SeamListing s_AnimationStateNetworkProviderListing{s_AnimationStateNetworkProvider};
}

IAudio* GetIAudio() { return s_Audio.Get(); }
void SetIAudio(IAudio* audio) { s_Audio.Set(audio); }
IPhysics* GetIPhysics() { return s_Physics.Get(); }
void SetIPhysics(IPhysics* physics) { s_Physics.Set(physics); }
IPhysics2D* GetIPhysics2D() { return s_Physics2D.Get(); }
void SetIPhysics2D(IPhysics2D* physics) { s_Physics2D.Set(physics); }
IRaycast* GetIRaycast() { return s_Raycast.Get(); }
void SetIRaycast(IRaycast* raycast) { s_Raycast.Set(raycast); }
IAnimation* GetIAnimation() { return s_Animation.Get(); }
void SetIAnimation(IAnimation* animation) { s_Animation.Set(animation); }
ITerrainManager* GetITerrainManager() { return s_Terrain.Get(); }
void SetITerrainManager(ITerrainManager* terrain) { s_Terrain.Set(terrain); }
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider.Get(); }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { s_AnimationStateNetworkProvider.Set(provider); }
