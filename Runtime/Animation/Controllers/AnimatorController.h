#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Controllers/RuntimeAnimatorController.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// The controller asset: a compiled block (layers, state machines, blend trees, parameters)
// in one allocator, the clips its leaves play and the names behind the block's IDs. Loading
// reads the block into one reservation of the stored size; the first AwakeAfterLoad links the
// clips and builds the bindings every animator of the controller shares, once per lifetime.
// After that nothing changes the block, the clips or the names; users hear
// "OnDidModifyAnimatorController" when a clip changes and before the controller goes.
//
// A block read from outside that does not hold together (a short stream, a state whose two
// per-motion-set counts differ, an index outside its array) is dropped with one error naming
// the asset: the controller then has no block and no bindings.
class AnimatorController final : public RuntimeAnimatorController
{
    TAMSO_OBJECT_CLASS(AnimatorController, RuntimeAnimatorController)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::map<uint32_t, EngineString, std::less<uint32_t>, stl_allocator<std::pair<const uint32_t, EngineString>, kMemAnimation>>
        NameTable;

    // No clips, no block, a stored size of 0, no bindings and no names.
    AnimatorController(MemLabelId label, ObjectCreationMode mode);
    // Tells the users while the block is still there, then releases it.
    ~AnimatorController() override;

    // Passes "OnDidModifyMotion" of a clip on to the users as "OnDidModifyAnimatorController".
    static void InitializeClass();

    // Links the clips and builds the bindings, unless there are bindings already or no block.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    const velmoro::ControllerConstant* GetAsset() const override { return m_Controller; }
    const AnimationSetBindings* GetAnimationSetBindings() const override { return m_AnimationSetBindings; }
    AnimationClipList GetAnimationClips() const override;
    EngineString StringFromID(uint32_t id) const override;
    AnimationClipList GetAnimationClipsToRegister() const override { return GetAnimationClips(); }

    // For building a controller in code, before AwakeAfterLoad: the allocator to build the block
    // in, the block (made from it) with its stored size, the clips and the names.
    velmoro::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    void SetAsset(velmoro::ControllerConstant* controller, uint32_t controllerSize);
    void SetAnimationClips(const AnimationClipList& clips) { m_AnimationClips = clips; }
    void SetNames(const NameTable& names) { m_TOS = names; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }

private:
    static constexpr uint32_t kAllocatorBlockSize = 4096;

    template<class TransferFunction>
    void TransferController(TransferFunction& transfer);
    // Drops a block read from outside that does not hold together.
    void CheckReadController(bool countsAgree, bool outOfBounds);

    AnimationClipList m_AnimationClips{kMemAnimation};
    velmoro::memory::ChainedAllocator m_Allocator;
    velmoro::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    NameTable m_TOS;
};
