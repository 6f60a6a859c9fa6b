/*
 * Checks the registries of allowed type conversions and renamed fields. They are global, so the
 * test clears them at the end and leaves nothing for others.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"

TEST(TypeTreeRenamings, RegisteredNamesAreFoundUntilCleared)
{
    RegisterAllowedTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture2D>");
    // A second target for the same old type is added beside the first and does not replace it.
    RegisterAllowedTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture>");
    RegisterFieldRenaming("Camera", "is ortho graphic", "orthographic");
    RegisterFieldRenaming("PhysicMaterial", "bouncyness", "bounciness");

    EXPECT_TRUE(IsAllowedTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture2D>"));
    // A freshly built string has another address, so matching must compare text.
    EXPECT_TRUE(IsAllowedTypeNameConversion(std::string("PPtr<FileTexture>").c_str(), "PPtr<Texture>"));
    // Conversions apply in one direction only.
    EXPECT_FALSE(IsAllowedTypeNameConversion("PPtr<Texture2D>", "PPtr<FileTexture>"));
    EXPECT_TRUE(IsFieldRenaming("Camera", "is ortho graphic", "orthographic"));
    EXPECT_FALSE(IsFieldRenaming("Camera", "bouncyness", "orthographic"));
    EXPECT_FALSE(IsFieldRenaming("Projector", "is ortho graphic", "orthographic"));

    ClearTypeTreeRenamings();
    EXPECT_FALSE(IsAllowedTypeNameConversion("PPtr<FileTexture>", "PPtr<Texture2D>"));
    EXPECT_FALSE(IsFieldRenaming("Camera", "is ortho graphic", "orthographic"));
}
