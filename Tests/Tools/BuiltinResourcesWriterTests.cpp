#include <gtest/gtest.h>

#include <map>

#include "LogCapture.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/MesaDeviceFixture.h"
#include "Tools/DataBuilder/BuiltinResourcesWriter.h"

namespace
{
// Local ID to class ID of the objects of the file.
std::map<int, int> ObjectTable(const char* name)
{
    std::map<int, int> objects;
    PersistentManager& manager = *GetPersistentManager();
    manager.Lock();
    if (SerializedFile* file = manager.GetSerializedFile(name))
    {
        dynamic_array<int> pathIDs(kMemTempAlloc);
        file->GetAllFileIDs(pathIDs);
        for (int pathID : pathIDs)
            objects[pathID] = file->GetClassID(pathID);
    }
    manager.Unlock();
    return objects;
}

// The built-in textures upload as they load, so the table is read with a device.
class BuiltinResourcesWriter : public MesaDeviceFixture
{
};

TEST_F(BuiltinResourcesWriter, WritesTheBuiltClassesUnderTheTableIDs)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteBuiltinResources(folder.Path()));
    const EngineString path = AppendPathName(folder.Path(), "tamso default resources");
    GetPersistentManager()->SetPathRemap("library/tamso default resources", path.c_str());

    const std::map<int, int> objects = ObjectTable(BuiltinResourceManager::kResourceFile);
    std::map<int, int> expected = {{11998, ClassID(MonoScript)}, {11999, ClassID(MonoScript)},
                                   {12000, ClassID(MonoScript)}, {12001, ClassID(MonoScript)}};
    for (int localID : {10200, 10202, 10203, 10204, 10205, 10206, 10207, 10208, 10209, 10210, 10211, 10212, 10213})
        expected[localID] = ClassID(Mesh);
    expected[10102] = ClassID(Font);
    expected[10103] = ClassID(Texture2D);
    EXPECT_EQ(objects, expected);

    BuiltinResourceManager table;
    RegisterBuiltinResources(table);
    const MonoScript* terrain = dynamic_cast<MonoScript*>(table.GetResource(ClassID(MonoScript), "Terrain"));
    ASSERT_NE(terrain, nullptr);
    EXPECT_STREQ(terrain->GetName(), "Terrain");
    EXPECT_EQ(terrain->GetNameSpace(), "TamsoEngine");
    const Mesh* cube = dynamic_cast<Mesh*>(table.GetResource(ClassID(Mesh), "Cube.fbx"));
    ASSERT_NE(cube, nullptr);
    EXPECT_STREQ(cube->GetName(), "Cube.fbx");
    EXPECT_EQ(cube->GetVertexCount(), 24u);
    EXPECT_EQ(cube->GetBounds().GetExtent(), Vector3f(0.5f, 0.5f, 0.5f));

    // The built-in font is dynamic over its embedded face and renders into its own texture.
    Font* const font = dynamic_cast<Font*>(table.GetResource(ClassID(Font), "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(font->GetFontSize(), 16);
    EXPECT_GT(font->GetAscent(), 0.0F);
    ASSERT_EQ(font->GetFontNames().size(), 2u);
    EXPECT_EQ(font->GetFontNames()[0], "DejaVu Sans");
    EXPECT_EQ(font->GetFontNames()[1], "Arial");
    EXPECT_EQ(font->GetTexture(), table.GetResource(ClassID(Texture2D), "Arial.ttf"));
    const std::u16string text = u"Hi";
    EXPECT_TRUE(font->CacheFontForText(text.data(), 2, 0, 0));
    EXPECT_TRUE(font->HasCharacterInTexture('H', 0, 0));
    EXPECT_GT(font->GetCharacterWidth('H'), 0.0F);
}
}
