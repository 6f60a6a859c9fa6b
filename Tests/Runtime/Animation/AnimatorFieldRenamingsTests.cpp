/*
 * Checks that the stored field names of older animator data are registered as renamings of the
 * current ones. The registration has to run before the queries, and a renaming must hold for the
 * exact class, old name and new name together.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/Stored/AnimatorFieldRenamings.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"

namespace
{
TEST(AnimatorFieldRenamingsTest, FormerControllerAvatarAndStateFieldNamesReadAsTheCurrentOnes)
{
    RegisterAnimatorFieldRenamings();
    EXPECT_TRUE(IsFieldRenaming("ControllerConstant", "m_HumanLayerCount", "m_LayerCount"));
    EXPECT_TRUE(IsFieldRenaming("ControllerConstant", "m_HumanLayerArray", "m_LayerArray"));
    EXPECT_TRUE(IsFieldRenaming("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"));
    EXPECT_TRUE(IsFieldRenaming("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"));
    EXPECT_TRUE(IsFieldRenaming("StateConstant", "m_ID", "m_PathID"));
    // Each renaming belongs to its own class and field.
    EXPECT_FALSE(IsFieldRenaming("StateConstant", "m_ID", "m_NameID"));
    EXPECT_FALSE(IsFieldRenaming("LayerConstant", "m_HumanLayerCount", "m_LayerCount"));
}
}
