#include "Runtime/BaseClasses/ModuleInterfaces.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IAudio> s_Audio{"IAudio", SeamNeed::kRequired};
constinit Seam<IPhysics> s_Physics{"IPhysics", SeamNeed::kRequired};
constinit Seam<IPhysics2D> s_Physics2D{"IPhysics2D", SeamNeed::kRequired};
constinit Seam<IRaycast> s_Raycast{"IRaycast", SeamNeed::kRequired};
constinit Seam<IAnimation> s_Animation{"IAnimation", SeamNeed::kRequired};
constinit Seam<ITerrainManager> s_Terrain{"ITerrainManager", SeamNeed::kRequired};
constinit Seam<IAnimationStateNetworkProvider> s_AnimationStateNetworkProvider{"IAnimationStateNetworkProvider", SeamNeed::kRequired};
const SeamListing s_ModuleInterfacesSeams{s_Audio, s_Physics, s_Physics2D, s_Raycast, s_Animation, s_Terrain,
                                          s_AnimationStateNetworkProvider};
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
