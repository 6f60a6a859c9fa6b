/*
 * Checks how the text form of a bundle is read into a BundleDescription, by parsing short texts
 * and comparing the result or the error. Each line starts with a keyword; a 'file' line opens a
 * file, and lines such as 'gameobject', 'component' or 'spriteatlas' open something that the lines
 * after them fill. The order of lines therefore carries the meaning, and most tests look at
 * whether a value landed on the right owner. Two helpers are checked on the parsed result as well:
 * DescribesScripts and AssetBundleOfFile. The last test covers refusals, where the message itself
 * is part of the contract. The tests share no state, as each parses into its own description.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tools/DataBuilder/BundleDescription.h"

namespace
{
// Covers the basic layout together with the looser spellings a hand-written file may contain, so a
// stricter reader would fail here first.
TEST(BundleDescription, FilesWithTheirLinesInOrder)
{
    // The text mixes a comment line, a comment behind a value, a tab as indentation, a \r\n
    // ending, a blank behind the field's value, an empty line, and a last line that ends without a
    // newline.
    const char* text =
        "# a bundle\n"
        "file mainData\n"
        "  manager TimeManager   # the clock\n"
        "\tmanager BuildSettings\r\n"
        "  level Assets/Scenes/Start Scene.tamso\n"
        "  assembly TamsoEngine.dll\n"
        "  gameobject Level Root\n"
        "  script Game.dll Maze.Ball\n"
        "  field title a tilted maze \n"
        "  field steps 1 2\n"
        "  gameobject Hole\n"
        "\n"
        "file sharedassets0.assets";
    BundleDescription description;
    EngineString error;
    // An ASSERT rather than an EXPECT, since the checks below index into vectors that may be empty
    // after a failed parse. The error is streamed so that a failure shows the line that was
    // refused.
    ASSERT_TRUE(ParseBundleDescription(text, description, error)) << error;
    ASSERT_EQ(description.files.size(), 2u);
    const BundleFileDescription& main = description.files[0];
    EXPECT_EQ(main.name, "mainData");
    // Neither the blanks and '#' comment behind TimeManager nor the carriage return behind
    // BuildSettings may become part of a name.
    EXPECT_EQ(main.managers, (BundleNames{"TimeManager", "BuildSettings"}));
    // The rest of the line is the argument, so the blank inside "Start Scene" survives.
    EXPECT_EQ(main.levels, BundleNames{"Assets/Scenes/Start Scene.tamso"});
    EXPECT_EQ(main.assemblies, BundleNames{"TamsoEngine.dll"});
    ASSERT_EQ(main.gameObjects.size(), 2u);
    EXPECT_EQ(main.gameObjects[0].name, "Level Root");
    ASSERT_EQ(main.gameObjects[0].scripts.size(), 1u);
    const BundleScript& script = main.gameObjects[0].scripts[0];
    EXPECT_EQ(script.assembly, "Game.dll");
    EXPECT_EQ(script.className, "Maze.Ball");
    ASSERT_EQ(script.fields.size(), 2u);
    EXPECT_EQ(script.fields[0].name, "title");
    // Blanks inside a field's value are kept while the one at the end of the line is dropped: "a
    // tilted maze " is read as "a tilted maze".
    EXPECT_EQ(script.fields[0].value, "a tilted maze");
    EXPECT_EQ(script.fields[1].value, "1 2");
    // A 'gameobject' line starts afresh: the script given under Level Root must not reach Hole.
    EXPECT_TRUE(main.gameObjects[1].scripts.empty());
    EXPECT_TRUE(DescribesScripts(description));
    EXPECT_EQ(description.files[1].name, "sharedassets0.assets");
    // A new 'file' line starts with empty lists, so the managers of mainData do not carry over.
    EXPECT_TRUE(description.files[1].managers.empty());
}

// A key normally ends at the first blank, so one that holds blanks has to be quoted. This holds
// for 'setting' lines under a manager and for 'value' lines under a component; plain keys such as
// m_Enabled still work without quotes.
TEST(BundleDescription, QuotedKeysNameFieldsWhoseNamesHoldBlanks)
{
    const char* text =
        "file mainData\n"
        "  manager TimeManager\n"
        "  setting \"Fixed Timestep\" 0.0166667\n"
        "  gameobject Camera\n"
        "  component Camera\n"
        "  value \"field of view\"   45\n"
        "  value \"far clip plane\" 200\n"
        "  value m_Enabled 0\n";
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription(text, description, error)) << error;
    const BundleFileDescription& main = description.files[0];
    ASSERT_EQ(main.managerSettings.size(), 1u);
    // A manager setting wraps its key and text in a member called value, hence value.key here and
    // value.value below. The quotes are not part of the key.
    EXPECT_EQ(main.managerSettings[0].value.key, "Fixed Timestep");
    EXPECT_EQ(main.managerSettings[0].value.value, "0.0166667");
    const auto& values = main.gameObjects[0].components[0].values;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].key, "field of view");
    // The run of blanks between the closing quote and the number belongs to neither side, so the
    // value is "45" and not "   45".
    EXPECT_EQ(values[0].value, "45");
    EXPECT_EQ(values[1].key, "far clip plane");
    EXPECT_EQ(values[2].key, "m_Enabled");
}

TEST(BundleDescription, TextureLinesTakeTheirOptionsOrTheDefaults)
{
    // The second texture sets every option to something other than its default, so an option that
    // was ignored would show up as a wrong value below.
    const char* text = "file sharedassets0.assets\n"
                       "  texture2d Images/Plain.png\n"
                       "  texture2d Images/Tile.png  format=Alpha8 mipmaps=1 readable=0 wrap=1 filter=2\n";
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription(text, description, error)) << error;
    const auto& textures = description.files[0].textures;
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[0].path, "Images/Plain.png");
    // With no options on the line the defaults apply: format 5, no mip maps, readable, wrap 0 and
    // filter 1. Changing one of them changes what existing descriptions without that option
    // produce.
    EXPECT_EQ(textures[0].format, 5);
    EXPECT_FALSE(textures[0].mipMaps);
    EXPECT_TRUE(textures[0].readable);
    EXPECT_EQ(textures[0].wrapMode, 0);
    EXPECT_EQ(textures[0].filterMode, 1);
    EXPECT_EQ(textures[1].path, "Images/Tile.png");
    // The format is written by name but stored as a number: Alpha8 becomes 1.
    EXPECT_EQ(textures[1].format, 1);
    EXPECT_TRUE(textures[1].mipMaps);
    EXPECT_FALSE(textures[1].readable);
    EXPECT_EQ(textures[1].wrapMode, 1);
    EXPECT_EQ(textures[1].filterMode, 2);
}

// Placement lines apply to the latest 'gameobject' line and 'value' lines to the latest
// 'component' line. The object without such lines comes first, so its defaults can be checked
// against a neighbour that sets them.
TEST(BundleDescription, GameObjectsArePlacedAndCarryNativeComponentsWithTheirValues)
{
    const char* text =
        "file level0\n"
        "  gameobject Maze Root\n"
        "  gameobject Ball\n"
        "  position 0 3 -1.5\n"
        "  rotation 0 0.7071068 0 0.7071068\n"
        "  scale 2 2 2\n"
        "  layer 31\n"
        "  parent Maze Root\n"
        "  tag holeTag\n"
        "  component Rigidbody\n"
        "  value m_Mass 2\n"
        "  component SphereCollider\n"
        "  value m_Center 0 0.5 0\n";
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription(text, description, error)) << error;
    const auto& gameObjects = description.files[0].gameObjects;
    ASSERT_EQ(gameObjects.size(), 2u);
    const BundleGameObject& root = gameObjects[0];
    // The root has no lines of its own and must keep the defaults: origin, unit scale, layer 0, no
    // parent and no tag. The lines under Ball must leave it untouched.
    EXPECT_EQ(root.position, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(root.scale, Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(root.layer, 0);
    EXPECT_TRUE(root.parent.empty());
    EXPECT_TRUE(root.tag.empty());
    EXPECT_TRUE(root.components.empty());

    const BundleGameObject& ball = gameObjects[1];
    EXPECT_EQ(ball.position, Vector3f(0.0f, 3.0f, -1.5f));
    // The numbers of a rotation come in the order x y z w, so "0 0.7071068 0 0.7071068" fills y
    // and w.
    EXPECT_FLOAT_EQ(ball.rotation.y, 0.7071068f);
    EXPECT_FLOAT_EQ(ball.rotation.w, 0.7071068f);
    EXPECT_EQ(ball.scale, Vector3f(2.0f, 2.0f, 2.0f));
    // 31 is the highest layer accepted; the refusals at the end of the file try 32 and -1.
    EXPECT_EQ(ball.layer, 31);
    // The parent is given by name, and that name may hold blanks just as on the 'gameobject' line
    // it refers to.
    EXPECT_EQ(ball.parent, "Maze Root");
    EXPECT_EQ(ball.tag, "holeTag");
    ASSERT_EQ(ball.components.size(), 2u);
    EXPECT_EQ(ball.components[0].className, "Rigidbody");
    ASSERT_EQ(ball.components[0].values.size(), 1u);
    EXPECT_EQ(ball.components[0].values[0].key, "m_Mass");
    EXPECT_EQ(ball.components[0].values[0].value, "2");
    EXPECT_EQ(ball.components[1].className, "SphereCollider");
    // A component's value stays the text of the line, even when it holds several numbers; it is
    // not split up here.
    EXPECT_EQ(ball.components[1].values[0].value, "0 0.5 0");
    // Native components alone do not count as scripts, so this file has nothing that would make
    // the answer true.
    EXPECT_FALSE(DescribesScripts(description));
}

// Files belong to the latest 'bundle' line before them, and files ahead of the first one belong to
// none. Only the first member has to have a name starting with "CAB-", which is why a2 is accepted
// as the second.
TEST(BundleDescription, ABundleTakesTheFilesAfterItsLineAsMembers)
{
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription("file mainData\nbundle Raw/A.bundle web Crate\nfile CAB-a\nfile a2\n"
                                       "bundle Raw/B.bundle raw\nfile CAB-b\n",
                                       description, error))
        << error;
    ASSERT_EQ(description.assetBundles.size(), 2u);
    const BundleAssetBundle& packed = description.assetBundles[0];
    EXPECT_EQ(packed.path, "Raw/A.bundle");
    // The packing word decides this flag: "web" sets it and "raw", used by the second bundle,
    // leaves it false. The word after the packing names the main asset and may be left out.
    EXPECT_TRUE(packed.compressed);
    EXPECT_EQ(packed.mainAsset, "Crate");
    // Members are stored as a range of description.files. The files are mainData 0, CAB-a 1, a2 2
    // and CAB-b 3, so the first bundle starts at 1 with a count of 2 and the second owns index 3.
    EXPECT_EQ(packed.firstFile, 1u);
    EXPECT_EQ(packed.fileCount, 2u);
    EXPECT_FALSE(description.assetBundles[1].compressed);
    EXPECT_TRUE(description.assetBundles[1].mainAsset.empty());
    EXPECT_EQ(AssetBundleOfFile(description, 0), nullptr);
    // Compares addresses: the result points at the element inside description.assetBundles and not
    // at a copy, so it depends on that vector staying unchanged.
    EXPECT_EQ(AssetBundleOfFile(description, 2), &packed);
    EXPECT_EQ(AssetBundleOfFile(description, 3), &description.assetBundles[1]);
}

// An atlas takes its camera and collision lines for the sprites after them; a sprite's world
// size is optional.
TEST(BundleDescription, SpriteAtlasLinesDescribeTheirEntries)
{
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription("file sharedassets0.assets\n"
                                       "  spriteatlas Kit KitPage KitMaterial\n"
                                       "  atlascamera 5 960\n"
                                       "  atlassprite Arrow 0 0 8 8\n"
                                       "  atlascollision 1 0\n"
                                       "  atlassprite Panel 8 0 16 4 2 0.5\n",
                                       description, error))
        << error;
    ASSERT_EQ(description.files[0].spriteAtlases.size(), 1u);
    const BundleSpriteAtlas& atlas = description.files[0].spriteAtlases[0];
    EXPECT_EQ(atlas.name, "Kit");
    EXPECT_EQ(atlas.texture, "KitPage");
    EXPECT_EQ(atlas.material, "KitMaterial");
    EXPECT_EQ(atlas.orthographicSize, 5.0f);
    EXPECT_EQ(atlas.screenHeight, 960.0f);
    ASSERT_EQ(atlas.sprites.size(), 2u);
    EXPECT_EQ(atlas.sprites[0].name, "Arrow");
    // Arrow comes before the 'atlascollision' line and so keeps the default kind 2. Panel comes
    // after it and gets kind 1; the line never reaches back to earlier sprites.
    EXPECT_EQ(atlas.sprites[0].collisionKind, 2);
    EXPECT_FALSE(atlas.sprites[0].worldWidth.has_value());
    EXPECT_EQ(atlas.sprites[1].x, 8);
    EXPECT_EQ(atlas.sprites[1].width, 16);
    EXPECT_EQ(atlas.sprites[1].height, 4);
    EXPECT_EQ(atlas.sprites[1].collisionKind, 1);
    // value_or(0.0f) lets a missing size fail the comparison as 0 instead of reading an empty
    // optional.
    EXPECT_EQ(atlas.sprites[1].worldWidth.value_or(0.0f), 2.0f);
    EXPECT_EQ(atlas.sprites[1].worldHeight.value_or(0.0f), 0.5f);
    // No 'script' line appears in this text: a sprite atlas is enough for the description to count
    // as having scripts.
    EXPECT_TRUE(DescribesScripts(description));
}

// Pictures of an atlas are entries by path, with their world size when given.
TEST(BundleDescription, AtlasPictureLinesNameTheirFiles)
{
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription("file sharedassets0.assets\n"
                                       "  spriteatlas Menu MenuPage MenuMaterial\n"
                                       "  atlascollision 0 0\n"
                                       "  atlaspicture Title Generated/Images/Title.png 1 1\n"
                                       "  atlaspicture Lock Images/Lock.png\n",
                                       description, error))
        << error;
    const BundleSpriteAtlas& atlas = description.files[0].spriteAtlases[0];
    ASSERT_EQ(atlas.sprites.size(), 2u);
    EXPECT_EQ(atlas.sprites[0].name, "Title");
    EXPECT_EQ(atlas.sprites[0].picture, "Generated/Images/Title.png");
    // The 'atlascollision' line applies to pictures as it does to sprites. Its 0 differs from the
    // default kind 2, so the check shows that the line took effect.
    EXPECT_EQ(atlas.sprites[0].collisionKind, 0);
    EXPECT_EQ(atlas.sprites[0].worldWidth.value_or(0.0f), 1.0f);
    EXPECT_EQ(atlas.sprites[1].picture, "Images/Lock.png");
    EXPECT_FALSE(atlas.sprites[1].worldHeight.has_value());
}

// A script asset is its own object of the file: its fields follow it whatever game object comes
// before or after, and it needs the scripting runtime like a script component.
TEST(BundleDescription, ScriptAssetLinesDescribeAssetsWithTheirFields)
{
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription("file sharedassets0.assets\n"
                                       "  gameobject Crate\n"
                                       "  scriptasset MapData Assembly-CSharp.dll Kit2dTileGridData\n"
                                       "  assetfield tileSize 8 8 0\n"
                                       "  assetfield layerSettings.1.name Top Layer\n"
                                       "  scriptasset Empty Game.dll Maze.Sheet\n",
                                       description, error))
        << error;
    const BundleFileDescription& file = description.files[0];
    ASSERT_EQ(file.scriptAssets.size(), 2u);
    EXPECT_EQ(file.scriptAssets[0].name, "MapData");
    EXPECT_EQ(file.scriptAssets[0].script.assembly, "Assembly-CSharp.dll");
    EXPECT_EQ(file.scriptAssets[0].script.className, "Kit2dTileGridData");
    ASSERT_EQ(file.scriptAssets[0].script.fields.size(), 2u);
    // The dotted path stays one field name; the parser does not split it into its parts.
    EXPECT_EQ(file.scriptAssets[0].script.fields[1].name, "layerSettings.1.name");
    EXPECT_EQ(file.scriptAssets[0].script.fields[1].value, "Top Layer");
    // The assets follow Crate in the text, yet neither they nor their fields may be attached to it
    // as scripts.
    EXPECT_TRUE(file.gameObjects[0].scripts.empty());
    EXPECT_EQ(file.scriptAssets[1].script.className, "Maze.Sheet");
    // An asset without 'assetfield' lines is valid, and the fields of the asset before it must not
    // spill over.
    EXPECT_TRUE(file.scriptAssets[1].script.fields.empty());
    // Script assets alone are enough for a true answer, as the only game object here has no
    // script.
    EXPECT_TRUE(DescribesScripts(description));
}

// Refusals return false and fill in the error. Besides unknown keywords and missing arguments, the
// cases cover lines without the owner they need, and numbers that are out of range or followed by
// other characters, such as "8x".
TEST(BundleDescription, MalformedLinesAreRefusedWithTheirLine)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"manager TimeManager\n", "line 1: a 'file' line must come first"},
        {"file mainData\n  managers TimeManager\n", "line 2: unknown keyword 'managers'"},
        {"file mainData\n\n  manager   \n", "line 3: 'manager' needs an argument"},
        {"file level0\nfile level0\n", "line 2: file 'level0' is described twice"},
        {"file\n", "line 1: 'file' needs an argument"},
        {"file level0\n  script Game.dll Ball\n", "line 2: a 'script' line must follow a 'gameobject' line"},
        {"file level0\n  gameobject Ball\n  script Game.dll\n", "line 3: 'script' needs an assembly and a class"},
        {"file level0\n  gameobject Ball\n  field speed 2\n", "line 3: a 'field' line must follow a 'script' line"},
        {"file level0\n  gameobject Ball\n  script Game.dll Ball\n  field speed\n", "line 4: 'field' needs a name and a value"},
        {"file a\n  assetfield tileSize 8 8 0\n", "line 2: an 'assetfield' line must follow a 'scriptasset' line"},
        {"file a\n  scriptasset Map Game.dll\n", "line 2: 'scriptasset' needs a name, an assembly and a class"},
        {"file a\n  scriptasset Map Data Game.dll Maze.Sheet\n", "line 2: 'scriptasset' needs a name, an assembly and a class"},
        {"file a\n  scriptasset Map Game.dll Maze.Sheet\n  assetfield tileSize\n", "line 3: 'assetfield' needs a name and a value"},
        {"file level0\n  component Rigidbody\n", "line 2: a 'component' line must follow a 'gameobject' line"},
        {"file level0\n  position 0 1 0\n", "line 2: a 'position' line must follow a 'gameobject' line"},
        {"file level0\n  tag holeTag\n", "line 2: a 'tag' line must follow a 'gameobject' line"},
        {"file level0\n  gameobject Ball\n  value m_Mass 2\n", "line 3: a 'value' line must follow a 'component' line"},
        {"file level0\n  gameobject Ball\n  component Rigidbody\n  value m_Mass\n", "line 4: 'value' needs a key and a value"},
        {"file level0\n  gameobject Cam\n  component Camera\n  value \"field of view 60\n",
         "line 4: the key of a 'value' line has no closing quote"},
        {"file level0\n  gameobject Cam\n  component Camera\n  value \"field of view\"\n", "line 4: 'value' needs a key and a value"},
        {"file mainData\n  manager TimeManager\n  setting \"Fixed Timestep 0.02\n",
         "line 3: the key of a 'setting' line has no closing quote"},
        {"file mainData\n  manager TimeManager\n  setting \"\" 0.02\n", "line 3: 'setting' needs a key and a value"},
        {"file level0\n  gameobject Ball\n  position 0 1\n", "line 3: 'position' needs three numbers"},
        {"file level0\n  gameobject Ball\n  scale 1 1 1 1\n", "line 3: 'scale' needs three numbers"},
        {"file level0\n  gameobject Ball\n  position 0 up 0\n", "line 3: 'position' needs three numbers"},
        {"file level0\n  gameobject Ball\n  rotation 0 0 0\n", "line 3: 'rotation' needs four numbers (x y z w)"},
        {"file level0\n  gameobject Ball\n  layer 32\n", "line 3: 'layer' needs a number from 0 to 31"},
        {"file level0\n  gameobject Ball\n  layer -1\n", "line 3: 'layer' needs a number from 0 to 31"},
        {"file level0\n  gameobject Ball\n  layer 8x\n", "line 3: 'layer' needs a number from 0 to 31"},
        {"file level0\n  texture2d A.png format=DXT1\n", "line 2: 'texture2d' does not take the option 'format=DXT1'"},
        {"file level0\n  texture2d A.png filter=3\n", "line 2: 'texture2d' does not take the option 'filter=3'"},
        {"file level0\n  texture2d A.png wrap\n", "line 2: 'texture2d' does not take the option 'wrap'"},
        {"file level0\n  texture2d A.png size=4\n", "line 2: 'texture2d' does not take the option 'size=4'"},
        {"file a\n  atlassprite A 0 0 8 8\n", "line 2: a 'atlassprite' line must follow a 'spriteatlas' line"},
        {"file a\n  spriteatlas Kit Page\n", "line 2: 'spriteatlas' needs a name, a texture and a material"},
        {"file a\n  spriteatlas Kit Page M\n  atlascamera 5 0\n",
         "line 3: 'atlascamera' needs an orthographic size and a screen height above 0"},
        {"file a\n  spriteatlas Kit Page M\n  atlascollision 3 0\n",
         "line 3: 'atlascollision' needs a kind from 0 to 2 and a depth of at least 0"},
        {"file a\n  spriteatlas Kit Page M\n  atlassprite A 0 0 8\n",
         "line 3: 'atlassprite' needs a name, x, y, width and height in texels, and optionally a world width and height"},
        {"file a\n  spriteatlas Kit Page M\n  atlassprite A 0 0 8.5 8\n",
         "line 3: 'atlassprite' needs whole texels, a width and height above 0"},
        {"file a\n  spriteatlas Kit Page M\n  atlassprite A 0 0 0 8\n",
         "line 3: 'atlassprite' needs whole texels, a width and height above 0"},
        {"file a\n  spriteatlas Kit Page M\n  atlaspicture A A.png 1\n",
         "line 3: 'atlaspicture' needs a name, a PNG file and optionally a world width and height above 0"},
        {"file a\n  spriteatlas Kit Page M\n  atlaspicture A A.png\n  atlassprite B 0 0 8 8\n",
         "line 4: an atlas takes either 'atlassprite' or 'atlaspicture' lines, not both"},
        {"bundle Raw/A.bundle zip\nfile CAB-a\n", "line 1: 'bundle' needs a path and the packing, raw or web"},
        {"bundle Raw/A.bundle raw\nfile a\n", "line 2: the first member of a bundle must be named \"CAB-...\""},
        {"bundle Raw/A.bundle raw\nbundle Raw/B.bundle raw\nfile CAB-b\n", "line 2: a bundle needs at least one member file"},
        {"file mainData\nbundle Raw/A.bundle web\n", "a bundle needs at least one member file"},
    };
    // The checks in the loop are EXPECTs that print the text of the case, so one wrong message
    // does not hide the cases after it.
    for (const auto& c : cases)
    {
        // Made anew for each case, so that files or an error left by one text cannot affect the
        // next.
        BundleDescription description;
        EngineString error;
        EXPECT_FALSE(ParseBundleDescription(c.text, description, error)) << c.text;
        // Compares the whole message, so rewording an error or changing how lines are counted in
        // the parser means updating this table too.
        EXPECT_EQ(error, c.error) << c.text;
    }
}
}
