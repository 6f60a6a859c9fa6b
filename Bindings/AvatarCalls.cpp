/*
 * Builds a generic avatar for a script. The entry point resolves the game object, puts the root
 * motion name into an otherwise default description and hands both to a local helper, which
 * produces the avatar, builds it and awakens it.
 */
#include "Bindings/AvatarCalls.h"

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Log.h"

namespace
{
Avatar* BuildAvatarForScript(Tamso::GameObject& gameObject, const HumanDescription& description, AvatarBuilder::AvatarType type,
                             uint32_t flags)
{
    Avatar* const avatar = static_cast<Avatar*>(Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault));
    if (avatar == nullptr)
        return nullptr;
    avatar->Reset();
    const EngineString message = AvatarBuilder::BuildAvatar(*avatar, gameObject, description, type, flags);
    if (!message.empty())
        ErrorString(message.c_str());
    // Awakening follows the build so that it works on the built contents; it also runs after a
    // build that gave a message.
    avatar->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return avatar;
}
}

Avatar* BuildGenericAvatarForScript(const ScriptingObjectArg<Tamso::GameObject>& gameObject, std::string_view rootMotionTransformName)
{
    Tamso::GameObject& resolved = gameObject.GetOrThrow();
    HumanDescription description;
    // A string view need not end in a zero, so its length is passed along with its pointer.
    description.rootMotionTransformName = EngineString(rootMotionTransformName.data(), rootMotionTransformName.size());
    return BuildAvatarForScript(resolved, description, AvatarBuilder::kGeneric, 0);
}
