#include "GameProbeBodies.h"

#include "LogCapture.h"
#include "Classes/Advertising/Advertising.h"
#include "Classes/Base/AppViews.h"
#include "Platform/Display/View.h"
#include "Platform/Display/ViewController.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Utilities/Word.h"

namespace
{
LogCapture& Capture()
{
    static LogCapture s_Capture;
    return s_Capture;
}
}

std::string GameCasesLogText()
{
    return Capture().Text();
}

void ClearGameCasesLog()
{
    Capture().Clear();
}

TextAsset* NewGameTextAsset(std::string_view name, ScriptingArrayArg<uint8_t> bytes)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::Produce(ClassID(TextAsset), 0, kMemBaseObject, kCreateObjectDefault));
    asset->Reset();
    asset->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    asset->SetName(EngineString(name).c_str());
    asset->SetScript(TextAsset::ScriptString(reinterpret_cast<const char*>(bytes.data()), bytes.size()), true);
    return asset;
}

bool TakeQuitRequest()
{
    InputManager& input = GetInputManager();
    const bool requested = input.m_ShouldQuit;
    input.m_ShouldQuit = false;
    return requested;
}

Vector3f AccumulatedForceOf(ScriptingObjectArg<Rigidbody> body)
{
    const Rigidbody* const rigidbody = body;
    const PhysicsKit::Actor* const actor = rigidbody != nullptr ? rigidbody->GetActor() : nullptr;
    return actor != nullptr ? actor->GetAccumulatedForce() : Vector3f::zero;
}

std::string GameCasesBannerState()
{
    const AdKit::BannerNetwork& banner = GetBannerNetwork();
    if (!banner.HasBanner())
        return "none";
    return std::to_string(banner.GetBannerType()) + " " + std::to_string(banner.GetBannerPosition()) + " " +
           banner.GetUnitId().c_str() + (banner.IsBannerShown() ? " shown" : " hidden") +
           (banner.IsBannerLoaded() ? " loaded" : " loading");
}

bool TouchPresentedViewForCases()
{
    ViewController* const root = GetRootViewController();
    ViewController* const presented = root != nullptr ? root->GetPresentedViewController() : nullptr;
    if (presented == nullptr || presented->GetView() == nullptr)
        return false;
    presented->GetView()->TouchesEnded(TouchSet(), TouchSet());
    return true;
}

void AddGameCasesResource(std::string_view path, Object& target)
{
    GetResourceManager().GetContainer().emplace(ResourcePath{ToLower(EngineString(path))}, PPtr<Object>(&target));
}

void RemoveGameCasesResource(std::string_view path)
{
    ResourceManager::Container& container = GetResourceManager().GetContainer();
    container.erase(ResourcePath{ToLower(EngineString(path))});
}

std::string OneShotClipsOf(ScriptingObjectArg<AudioSource> source)
{
    const AudioSource* const playing = source;
    std::string names;
    if (playing == nullptr)
        return names;
    for (const OneShot* oneShot : playing->GetOneShots())
    {
        if (!names.empty())
            names += ", ";
        names += oneShot->clip != nullptr ? oneShot->clip->GetName() : "";
    }
    return names;
}
