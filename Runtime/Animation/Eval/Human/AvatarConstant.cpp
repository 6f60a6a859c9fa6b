#include "Runtime/Animation/Eval/Human/AvatarConstant.h"

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator)
{
    if (avatar == nullptr)
        return;
    memory::DeleteArray(allocator, avatar->m_RootMotionSkeletonIndexArray);
    memory::DeleteArray(allocator, avatar->m_HumanSkeletonReverseIndexArray);
    memory::DeleteArray(allocator, avatar->m_HumanSkeletonIndexArray);
    allocator.Deallocate(avatar);
}
}
