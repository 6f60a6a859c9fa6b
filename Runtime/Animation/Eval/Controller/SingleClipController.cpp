/*
 * Builds a complete controller around one clip from the same constants that a full controller
 * uses, so it needs no evaluation path of its own. Construction runs from the inside out, from
 * tree to state to state machine, then adds the layer and empty parameters. A part belongs to its
 * builder until the next larger part has been created, which decides who releases it on failure.
 */
#include "Runtime/Animation/Eval/Controller/SingleClipController.h"

#include "Runtime/Animation/Eval/Clip/HumanClipPose.h"
#include "Runtime/Animation/Eval/Values/NameID.h"

namespace velmoro
{
namespace
{
StateMachineConstant* CreateSingleStateMachine(uint32_t clipID, memory::Allocator& allocator)
{
    BlendTreeConstant* tree = CreateSingleClipBlendTree(clipID, allocator);
    if (tree == nullptr)
        return nullptr;
    // The address of the local pointer serves as an array of one tree. The clip ID is passed for
    // the state's IDs as well as being in the leaf.
    StateConstant* state = CreateStateConstant(0, nullptr, 1.0f, true, false, 0.0f, 1, &tree, clipID, clipID, 0, true, allocator);
    if (state == nullptr)
    {
        // No state took the tree over, so it is released here.
        DestroyBlendTreeConstant(tree, allocator);
        return nullptr;
    }
    StateMachineConstant* const stateMachine = CreateStateMachineConstant(1, &state, 0, 0, nullptr, 1, allocator);
    // The state still belongs to this function when the state machine fails, and releasing it
    // covers its tree too. The null result then reaches the caller.
    if (stateMachine == nullptr)
        DestroyStateConstant(state, allocator);
    return stateMachine;
}
}

ControllerConstant* CreateSingleClipController(const char* clipName, memory::Allocator& allocator)
{
    StateMachineConstant* stateMachine = CreateSingleStateMachine(NameID(clipName), allocator);
    LayerConstant* layer = CreateLayerConstant(0, 0, allocator);
    ValueArrayConstant* const parameters = CreateValueArrayConstant(nullptr, 0, allocator);
    // The defaults are laid out from the parameter description, so they exist only if it does.
    // Checking defaults below therefore covers parameters as well.
    ValueArray* const defaults = parameters != nullptr ? CreateValueArray(*parameters, allocator) : nullptr;
    ControllerConstant* controller = nullptr;
    if (stateMachine != nullptr && layer != nullptr && defaults != nullptr)
    {
        SetFullBodyMask(layer->m_BodyMask);
        controller = CreateControllerConstant(1, &layer, 1, &stateMachine, parameters, defaults, allocator);
    }
    // Reached when a part is missing or the controller itself could not be created; in both cases
    // nothing has taken the parts over. After success they belong to the controller and must not
    // be released here.
    if (controller == nullptr)
    {
        DestroyValueArray(defaults, allocator);
        DestroyValueArrayConstant(parameters, allocator);
        DestroyLayerConstant(layer, allocator);
        DestroyStateMachineConstant(stateMachine, allocator);
    }
    return controller;
}

void SingleClipValuesToHumanPose(const ClipMuscleConstant& clip, const float* values, HumanPose& pose)
{
    ValuesToHumanPose(clip, values, pose);
}
}
