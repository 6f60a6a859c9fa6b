/*
 * Parses the game's bundle description and checks the wiring and screen position of its menu
 * buttons without building or running anything. For the two menu scenes it indexes the game
 * objects by name, picks those with a sprite button script and checks their scripts, fields and
 * collider. It then follows the parent chain to work out the rectangle each one covers and
 * compares that with a table of expected pixels. A final count ties the table to the buttons
 * found.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Files/File.h"
#include "Tools/DataBuilder/BundleDescription.h"

// The game's menu buttons as Assets/Bundle.txt describes them: each a sprite button over its own
// unit box collider, sending "OnPress" to its own menu button and picking through its scene's
// camera, and covering the screen rectangle the menus' buttons have always covered.
namespace
{
// A screen rectangle in pixels of the 640 x 960 screen from its lower-left corner.
struct ButtonRectangle
{
    // File and name together identify a row, since names are unique just within a scene.
    const char* file;
    const char* name;
    // Doubles, because the page strip reaches far to the right. At Page 24's 1696217.6
    // neighbouring floats lie 0.125 apart, too coarse for the tolerance of 0.01 used below.
    double left;
    double bottom;
    double right;
    double top;
};

// The rectangles of the game's first menus, the panel and its page strip where the scenes place
// them before anything moves them (the panel above the screen).
const ButtonRectangle kButtonRectangles[] = {
        {"level0", "Continue", 166.4, 259.2, 473.6, 412.8},
        {"level0", "Open Panel", 51.2, 96.0, 281.6, 211.2},
        {"level0", "Advertisement", 358.4, 96.0, 588.8, 211.2},
        {"level0", "Page 1", 166.4, 98630.4, 473.6, 98937.6},
        {"level0", "Page 2", 73894.4, 98630.4, 74201.6, 98937.6},
        {"level0", "Page 3", 147622.4, 98630.4, 147929.6, 98937.6},
        {"level0", "Page 4", 221350.4, 98630.4, 221657.6, 98937.6},
        {"level0", "Page 5", 295078.4, 98630.4, 295385.6, 98937.6},
        {"level0", "Page 6", 368806.4, 98630.4, 369113.6, 98937.6},
        {"level0", "Page 7", 442534.4, 98630.4, 442841.6, 98937.6},
        {"level0", "Page 8", 516262.4, 98630.4, 516569.6, 98937.6},
        {"level0", "Page 9", 589990.4, 98630.4, 590297.6, 98937.6},
        {"level0", "Page 10", 663718.4, 98630.4, 664025.6, 98937.6},
        {"level0", "Page 11", 737446.4, 98630.4, 737753.6, 98937.6},
        {"level0", "Page 12", 811174.4, 98630.4, 811481.6, 98937.6},
        {"level0", "Page 13", 884902.4, 98630.4, 885209.6, 98937.6},
        {"level0", "Page 14", 958630.4, 98630.4, 958937.6, 98937.6},
        {"level0", "Page 15", 1032358.4, 98630.4, 1032665.6, 98937.6},
        {"level0", "Page 16", 1106086.4, 98630.4, 1106393.6, 98937.6},
        {"level0", "Page 17", 1179814.4, 98630.4, 1180121.6, 98937.6},
        {"level0", "Page 18", 1253542.4, 98630.4, 1253849.6, 98937.6},
        {"level0", "Page 19", 1327270.4, 98630.4, 1327577.6, 98937.6},
        {"level0", "Page 20", 1400998.4, 98630.4, 1401305.6, 98937.6},
        {"level0", "Page 21", 1474726.4, 98630.4, 1475033.6, 98937.6},
        {"level0", "Page 22", 1548454.4, 98630.4, 1548761.6, 98937.6},
        {"level0", "Page 23", 1622182.4, 98630.4, 1622489.6, 98937.6},
        {"level0", "Page 24", 1695910.4, 98630.4, 1696217.6, 98937.6},
        {"level0", "Previous Page", 32.0, 98419.2, 185.6, 98496.0},
        {"level0", "Next Page", 454.4, 98419.2, 608.0, 98496.0},
        {"level0", "Close Panel", 243.2, 98419.2, 396.8, 98496.0},
        {"level1", "Play Next", 166.4, 259.2, 473.6, 412.8},
        {"level1", "Replay", 51.2, 96.0, 281.6, 211.2},
        {"level1", "Main Menu", 358.4, 96.0, 588.8, 211.2}
};

// Returns the first script of that class, or null when there is none. The pointer leads into the
// game object's own list, so it is valid only while the description lives and stays unchanged.
const BundleScript* ScriptOf(const BundleGameObject& gameObject, const char* className)
{
    for (const BundleScript& script : gameObject.scripts)
    {
        if (script.className == className)
            return &script;
    }
    return nullptr;
}

// Takes the first field of that name and returns its text as a copy, so the result does not depend
// on the description's lifetime.
std::string FieldOf(const BundleScript& script, const char* name)
{
    for (const BundleScriptField& field : script.fields)
    {
        if (field.name == name)
            return field.value.c_str();
    }
    return "";
}

// The unit box's corners seen by an orthographic camera of size 5 at (cameraX, 0) on the 640 x 960
// screen, 96 pixels a unit, through the positions and scales of the object and its parents.
ButtonRectangle ScreenRectangleOf(const std::map<std::string, const BundleGameObject*>& objects, const BundleGameObject& button,
                                  double cameraX)
{
    std::vector<const BundleGameObject*> chain;
    for (const BundleGameObject* at = &button; at != nullptr;)
    {
        // Inserting at the front turns the walk from child to parent into a list with the
        // outermost parent first, the order the sums below need.
        chain.insert(chain.begin(), at);
        const auto parent = objects.find(at->parent.c_str());
        // The walk ends at an object without a parent, or at one whose parent is not among the
        // scene's objects.
        at = at->parent.empty() || parent == objects.end() ? nullptr : parent->second;
    }
    double x = 0.0, y = 0.0, scaleX = 1.0, scaleY = 1.0;
    for (const BundleGameObject* link : chain)
    {
        // The sums below leave rotation out, so a turned object anywhere in the chain would make
        // the rectangle wrong.
        EXPECT_EQ(link->rotation, Quaternionf::identity()) << link->name.c_str();
        // A position is measured in the parent's scale, so it is multiplied by the scale gathered
        // so far, before the link's own scale joins in. With a parent at 10 scaled by 2 and a
        // child at 3 scaled by 0.5, x becomes 10 * 1 + 3 * 2 = 16 and the scale 1.
        x += link->position.x * scaleX;
        y += link->position.y * scaleY;
        scaleX *= link->scale.x;
        scaleY *= link->scale.y;
    }
    // The camera's size is half its height, so 960 pixels span 2 * 5 units, which gives 96 pixels
    // a unit.
    const double pixels = 96.0;
    // The unit box reaches half a scale to either side of its centre, and 320 and 480 move the
    // origin from the screen's centre to its corner. For Page 2, at x = 768 with a scale of 3.2,
    // the left edge is (768 - 1.6) * 96 + 320 = 73894.4. The file and name stay blank because the
    // caller compares just the edges.
    return ButtonRectangle{"", "", (x - cameraX - scaleX / 2) * pixels + 320, (y - scaleY / 2) * pixels + 480,
                           (x - cameraX + scaleX / 2) * pixels + 320, (y + scaleY / 2) * pixels + 480};
}
}

TEST(GameMenuButtons, EveryButtonIsASpriteButtonOverItsOwnBoxAtItsScreenRectangle)
{
    EngineString text;
    ASSERT_TRUE(ReadStringFromFile(&text, TAMSO_BUNDLE_DESCRIPTION));
    BundleDescription description;
    EngineString error;
    ASSERT_TRUE(ParseBundleDescription(std::string_view(text.c_str(), text.size()), description, error)) << error.c_str();
    // For each scene, the camera its buttons must name and that camera's x position. The level1
    // camera stands at 100, which is taken off again before the rectangles are compared.
    const std::map<std::string, std::pair<const char*, double>> cameras = {{"level0", {"Menu Camera", 0.0}},
                                                                           {"level1", {"Screen Camera", 100.0}}};
    std::vector<std::string> found;
    for (const BundleFileDescription& file : description.files)
    {
        // Files without an entry above, such as mainData, are skipped.
        const auto camera = cameras.find(file.name.c_str());
        if (camera == cameras.end())
            continue;
        // Filled completely before any button is checked, so a parent is found wherever it stands
        // in the file. The pointers lead into file.gameObjects, which does not change during the
        // loop.
        std::map<std::string, const BundleGameObject*> objects;
        for (const BundleGameObject& gameObject : file.gameObjects)
            objects[gameObject.name.c_str()] = &gameObject;
        for (const BundleGameObject& gameObject : file.gameObjects)
        {
            const BundleScript* button = ScriptOf(gameObject, "Kit2dButton");
            // The two scripts must come together: an object with one and not the other fails, even
            // when it is no sprite button and is skipped next.
            EXPECT_EQ(button != nullptr, ScriptOf(gameObject, "MenuButton") != nullptr) << gameObject.name.c_str();
            if (button == nullptr)
                continue;
            const std::string name = gameObject.name.c_str();
            found.push_back(file.name.c_str() + std::string(" ") + name);
            // The button sends its message to its own object, where the MenuButton script sits.
            EXPECT_EQ(FieldOf(*button, "messageTarget"), name);
            EXPECT_EQ(FieldOf(*button, "messageName"), "OnPress") << name;
            EXPECT_EQ(FieldOf(*button, "viewCamera"), camera->second.first) << name;
            EXPECT_NE(ScriptOf(gameObject, "Kit2dBasicSprite"), nullptr) << name;
            int boxes = 0;
            for (const BundleComponent& component : gameObject.components)
            {
                if (component.className != "BoxCollider")
                    continue;
                ++boxes;
                // No values means the collider keeps its default size and centre, which the unit
                // box in ScreenRectangleOf takes for granted.
                EXPECT_TRUE(component.values.empty()) << name << ": the unit box of a 1 x 1 quad";
            }
            EXPECT_EQ(boxes, 1) << name;
            const ButtonRectangle* expected = nullptr;
            for (const ButtonRectangle& rectangle : kButtonRectangles)
            {
                // Both parts must match. The pointer stays null for a button the table does not
                // know.
                if (file.name == rectangle.file && name == rectangle.name)
                    expected = &rectangle;
            }
            // Fatal, as the comparisons below dereference it. A button missing from the table
            // therefore ends the test at that point.
            ASSERT_NE(expected, nullptr) << name;
            const ButtonRectangle got = ScreenRectangleOf(objects, gameObject, camera->second.second);
            // The tolerance is a hundredth of a pixel, which absorbs rounding in the scene's
            // stored positions and scales.
            EXPECT_NEAR(got.left, expected->left, 0.01) << name;
            EXPECT_NEAR(got.bottom, expected->bottom, 0.01) << name;
            EXPECT_NEAR(got.right, expected->right, 0.01) << name;
            EXPECT_NEAR(got.top, expected->top, 0.01) << name;
        }
    }
    // The loop shows that each button found has a row. The count covers the other direction, rows
    // without a button: 30 in level0 and 3 in level1 make 33.
    EXPECT_EQ(found.size(), std::size(kButtonRectangles));
}
