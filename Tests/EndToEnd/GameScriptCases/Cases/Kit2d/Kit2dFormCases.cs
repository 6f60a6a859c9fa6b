using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Typed characters of the UI tables, a string a frame.
    public class ScriptedTyping : ScriptedPointers
    {
        public string typed = "";

        public override string TypedText { get { return typed; } }
    }

    // The toggle controls, the text field, the choice box and the clip mask.
    public static class Kit2dFormCases
    {
        // A tap of the point: the touch's start in one frame, its end in the next.
        static IEnumerator Tap(UIScene scene, float x, float y)
        {
            scene.pointers.Touch(0, 1, UIScene.Screen(x, y));
            yield return null;
            scene.pointers.Touch(3, 1, UIScene.Screen(x, y));
            yield return null;
            scene.pointers.touches.Clear();
            yield return null;
        }

        static GameObject Shown(UIScene scene, string name)
        {
            return scene.Track(new GameObject(name));
        }

        // A toggle button on an item at (x, 0), its on and off objects made for it; the group
        // members are made inactive so that the group's wake-up comes first.
        static Kit2dUIToggleButton Toggle(UIScene scene, string name, float x, List<string> notes)
        {
            Kit2dUIItem item = scene.Item(name, x, 0);
            item.gameObject.SetActive(false);
            Kit2dUIToggleButton toggle = item.gameObject.AddComponent<Kit2dUIToggleButton>();
            toggle.boundItem = item;
            toggle.onObject = Shown(scene, name + " On");
            toggle.offObject = Shown(scene, name + " Off");
            toggle.Toggled += b => notes.Add(b.name + (b.SwitchedOn ? " on" : " off"));
            item.gameObject.SetActive(true);
            return toggle;
        }

        public static IEnumerator Toggles(CaseTable t)
        {
            UIScene scene = new UIScene();
            List<string> notes = new List<string>();
            Kit2dUIToggleButton single = Toggle(scene, "Single", -4, notes);
            t.True("a toggle starts on, showing its on object", single.SwitchedOn && single.onObject.activeSelf && !single.offObject.activeSelf);
            yield return null;
            yield return Tap(scene, -4, 0);
            t.Text("a tap turns it off", UIScene.Joined(notes), "Single off");
            t.True("showing its off object", !single.onObject.activeSelf && single.offObject.activeSelf);

            Kit2dUIToggleButton[] members = { Toggle(scene, "A", 0, notes), Toggle(scene, "B", 3, notes), Toggle(scene, "C", 6, notes) };
            GameObject holder = scene.Track(new GameObject("Group"));
            holder.SetActive(false);
            Kit2dUIToggleButtonGroup group = holder.AddComponent<Kit2dUIToggleButtonGroup>();
            group.groupButtons = members;
            group.chosenIndex = 1;
            int changes = 0;
            group.SelectionChanged += g => { notes.Add("selection " + g.ChosenIndex); changes++; };
            holder.SetActive(true);
            t.Text("the group switches its members off, then turns on the chosen one", UIScene.Joined(notes),
                   "A off, B off, C off, B on, selection 1");
            yield return null;
            yield return Tap(scene, 3, 0);
            t.Text("clicking the member already on does nothing", UIScene.Joined(notes), "");
            yield return Tap(scene, 6, 0);
            t.Text("clicking another turns the old one off before the selection changes once", UIScene.Joined(notes),
                   "C on, B off, selection 2");
            t.True("the chosen button", group.ChosenButton == members[2] && members[2].InGroup);
            group.ChosenIndex = 5;
            t.Text("an index past the members turns every member off", UIScene.Joined(notes), "C off, selection -1");
            t.Equal("and stores -1", group.ChosenIndex, -1);
            group.ChosenIndex = 7;
            t.Text("with none selected the selection does not change", UIScene.Joined(notes), "");
            group.ChosenButton = members[0];
            t.Text("ChosenButton of an off member only reads it as none", UIScene.Joined(notes), "");
            members[0].SwitchedOn = true;
            t.Text("a member switched on is chosen", UIScene.Joined(notes), "A on, selection 0");

            GameObject multi = scene.Item("Multi", 0, 4).gameObject;
            multi.SetActive(false);
            Kit2dUIMultiStateToggleButton states = multi.AddComponent<Kit2dUIMultiStateToggleButton>();
            states.boundItem = multi.GetComponent<Kit2dUIItem>();
            states.stateObjects = new[] { Shown(scene, "S0"), Shown(scene, "S1"), Shown(scene, "S2") };
            multi.SetActive(true);
            t.True("state 0 shows only its object", states.stateObjects[0].activeSelf && !states.stateObjects[1].activeSelf);
            states.StateIndex = 7;
            t.Equal("StateIndex 7 of 3 stores 3", states.StateIndex, 3);
            t.True("and shows none", !states.stateObjects[0].activeSelf && !states.stateObjects[1].activeSelf && !states.stateObjects[2].activeSelf);
            yield return null;
            yield return Tap(scene, 0, 4);
            t.Equal("the next advance goes to 0", states.StateIndex, 0);
            yield return Tap(scene, 0, 4);
            t.Equal("and on to 1", states.StateIndex, 1);
            states.StateIndex = -3;
            t.Equal("a negative index is 0", states.StateIndex, 0);

            GameObject parent = scene.Track(new GameObject("Hidden Parent"));
            GameObject[] children = { Shown(scene, "H0"), Shown(scene, "H1") };
            foreach (GameObject child in children)
                child.transform.parent = parent.transform;
            children[1].SetActive(false);
            parent.SetActive(false);
            GameObject hiddenHolder = scene.Track(new GameObject("Hidden States"));
            hiddenHolder.SetActive(false);
            Kit2dUIMultiStateToggleButton hidden = hiddenHolder.AddComponent<Kit2dUIMultiStateToggleButton>();
            hidden.stateObjects = children;
            hidden.stateIndex = 1;
            hiddenHolder.SetActive(true);
            t.True("under an inactive parent the chosen object is activated and the others left", children[1].activeSelf && children[0].activeSelf);

            GameObject emptyHolder = scene.Track(new GameObject("No States"));
            Kit2dUIMultiStateToggleButton empty = emptyHolder.AddComponent<Kit2dUIMultiStateToggleButton>();
            empty.StateIndex = 2;
            t.Equal("no state objects keep index 0", empty.StateIndex, 0);
            scene.Dispose();
        }

        static Kit2dTextLabel Label(UIScene scene, string name, Kit2dBitmapFont font)
        {
            GameObject go = scene.Track(Kit2dFixtures.SpriteObject(name));
            go.SetActive(false);
            Kit2dTextLabel label = go.AddComponent<Kit2dTextLabel>();
            label.settings.upgradeLevel = 1;
            label.settings.maxGlyphs = 40;
            label.settings.alignment = 0;
            label.settings.bitmapFont = font;
            go.SetActive(true);
            return label;
        }

        // A font of glyphs one unit a side with one unit of advance.
        static Kit2dBitmapFont Font(UIScene scene)
        {
            Kit2dBitmapFont font = scene.Track(new GameObject("Font")).AddComponent<Kit2dBitmapFont>();
            font.glyphs = new Kit2dFontChar[128];
            for (int c = 0; c < 128; c++)
            {
                Kit2dFontChar glyph = new Kit2dFontChar();
                glyph.cornerA = new Vector3(0, 0, 0);
                glyph.cornerB = new Vector3(1, -1, 0);
                glyph.stepWidth = 1;
                font.glyphs[c] = glyph;
            }
            font.lineHeight = 1;
            font.fontMaterial = Kit2dFixtures.NewMaterial("Field Font Material");
            return font;
        }

        class Field
        {
            public Kit2dUITextInput input;
            public Kit2dTextLabel text;
            public Kit2dTextLabel placeholder;
            public int changes;
        }

        // A field on an item at (0, 0) with a placeholder, a caret and both looks.
        static Field MakeField(UIScene scene, Kit2dBitmapFont font, float visibleWidth)
        {
            Field f = new Field();
            Kit2dUIItem item = scene.Item("Field", 0, 0);
            f.text = Label(scene, "Field Text", font);
            f.placeholder = Label(scene, "Field Placeholder", font);
            GameObject holder = scene.Track(new GameObject("Field Input"));
            holder.SetActive(false);
            f.input = holder.AddComponent<Kit2dUITextInput>();
            f.input.inputItem = item;
            f.input.textDisplay = f.text;
            f.input.placeholderLabel = f.placeholder;
            f.input.placeholderText = "name";
            f.input.caretObject = Shown(scene, "Caret");
            f.input.selectedObject = Shown(scene, "Selected Look");
            f.input.unselectedObject = Shown(scene, "Unselected Look");
            f.input.visibleWidth = visibleWidth;
            f.input.TextChanged += i => f.changes++;
            holder.SetActive(true);
            return f;
        }

        // Keeps the open keyboard's text in step with what the frame types, as a device's does.
        static IEnumerator Type(UIScene scene, Kit2dUITextInput input, string typed, string keyboardText)
        {
            ((ScriptedTyping)scene.pointers).typed = typed;
            if (input.keyboardHandle != null)
                input.keyboardHandle.text = keyboardText;
            yield return null;
            ((ScriptedTyping)scene.pointers).typed = "";
        }

        public static IEnumerator TextInput(CaseTable t)
        {
            UIScene scene = new UIScene(new ScriptedTyping());
            Kit2dBitmapFont font = Font(scene);
            Field f = MakeField(scene, font, 100);
            yield return null;
            t.True("unselected and empty it shows the placeholder", f.placeholder.gameObject.activeSelf && !f.text.gameObject.activeSelf);
            t.Text("with its text", f.placeholder.Content, "name");
            t.True("its unselected look", f.input.unselectedObject.activeSelf && !f.input.caretObject.activeSelf);
            yield return Tap(scene, 0, 0);
            t.True("a tap selects it", f.input.HasFocus && f.input.caretObject.activeSelf && f.input.selectedObject.activeSelf);
            t.True("the placeholder goes at selection", !f.placeholder.gameObject.activeSelf && f.text.gameObject.activeSelf);
            t.True("on this platform the keyboard opens", f.input.keyboardHandle != null);
            t.True("with its own line hidden", TouchScreenKeyboard.hideInput);
            yield return Type(scene, f.input, "a", "a");
            yield return Type(scene, f.input, "b", "ab");
            yield return Type(scene, f.input, "c", "abc");
            t.Text("typed a, b, c one a frame", f.input.FieldText, "abc");
            t.Equal("TextChanged fires three times", f.changes, 3);
            yield return Type(scene, f.input, "d\b\b", "ab");
            t.Text("a delete takes the last character as the frame has it", f.input.FieldText, "ab");
            f.changes = 0;
            f.input.FieldText = "";
            yield return Type(scene, f.input, "\b", "");
            t.True("a delete on an empty field changes nothing", f.input.FieldText == "" && f.changes == 0);
            string many = "abcdefghijklmnopqrstuvwxyz01234";
            yield return Type(scene, f.input, many, many.Substring(0, 30));
            t.Text("31 typed characters keep the first 30", f.input.FieldText, many.Substring(0, 30));
            f.input.FieldText = many;
            t.Text("and so does FieldText", f.input.FieldText, many.Substring(0, 30));
            f.input.keyboardHandle.text = many;
            yield return null;
            t.Text("and so does the keyboard", f.input.FieldText, many.Substring(0, 30));
            f.input.keyboardHandle.text = "";
            f.input.FieldText = "";
            yield return null;

            Kit2dUIItem elsewhere = scene.Item("Elsewhere", 5, 0);
            scene.pointers.Touch(0, 2, UIScene.Screen(5, 0));
            yield return null;
            t.True("a press elsewhere deselects in that frame", !f.input.HasFocus);
            t.True("and an empty text brings the placeholder back", f.placeholder.gameObject.activeSelf);
            t.True("the keyboard is let go", f.input.keyboardHandle == null);
            scene.pointers.touches.Clear();
            yield return null;
            Object.DestroyImmediate(elsewhere.gameObject);

            Field narrow = MakeField(scene, font, 4.5f);
            narrow.input.isPassword = true;
            narrow.input.passwordSymbol = "";
            narrow.input.FieldText = "secret";
            t.Text("an empty password symbol masks with asterisks, the end kept to fit", narrow.text.Content, "****");
            narrow.input.isPassword = false;
            narrow.input.FieldText = "abcdefgh";
            t.Text("a wide text shows its end", narrow.text.Content, "efgh");
            scene.Dispose();
        }

        // Parked above the view: its clones keep its x and take their heights from the box.
        static Kit2dUIDropDownItem RowTemplate(UIScene scene, Kit2dBitmapFont font)
        {
            Kit2dUIItem item = scene.Item("Row Template", 0, 20);
            GameObject go = item.gameObject;
            go.SetActive(false);
            Kit2dUIDropDownItem row = go.AddComponent<Kit2dUIDropDownItem>();
            row.boundItem = item;
            row.rowHeight = 2;
            Kit2dTextLabel label = Label(scene, "Row Label", font);
            label.transform.parent = go.transform;
            row.rowLabel = label;
            Kit2dUIUpDownHoverButton hover = go.AddComponent<Kit2dUIUpDownHoverButton>();
            hover.boundItem = item;
            go.SetActive(true);
            return row;
        }

        public static IEnumerator ChoiceBox(CaseTable t)
        {
            UIScene scene = new UIScene();
            Kit2dBitmapFont font = Font(scene);
            GameObject holder = scene.Track(new GameObject("Choice Box"));
            holder.SetActive(false);
            Kit2dUIChoiceBox box = holder.AddComponent<Kit2dUIChoiceBox>();
            box.openerItem = scene.Item("Opener", 0, 0);
            box.selectionLabel = Label(scene, "Selection", font);
            box.rowTemplate = RowTemplate(scene, font);
            box.initialChoices = new[] { "one", "two", "three" };
            box.listOffset = 3;
            int changes = 0;
            box.SelectionChanged += () => changes++;
            holder.SetActive(true);
            t.Text("the first choice shows", box.selectionLabel.Content, "one");
            List<GameObject> rows = new List<GameObject>();
            for (int i = 0; i < holder.transform.childCount; i++)
                rows.Add(holder.transform.GetChild(i).gameObject);
            t.Equal("one row a choice", rows.Count, 3);
            t.Exact("rows step down from the offset", rows[2].transform.localPosition.y, -3 - 2 * 2f);

            box.Choices = new List<string> { "red", "green" };
            box.RebuildRows();
            t.True("two choices deactivate the third row", !rows[2].activeSelf);
            scene.pointers.Touch(0, 1, UIScene.Screen(0, 0));
            yield return null;
            scene.pointers.touches.Clear();
            yield return null;
            t.True("opening activates all three rows", rows[0].activeSelf && rows[1].activeSelf && rows[2].activeSelf);
            t.Text("the third with its old text", rows[2].GetComponent<Kit2dUIDropDownItem>().RowText, "three");
            t.True("the current choice's row is lit", rows[0].GetComponent<Kit2dUIUpDownHoverButton>().IsLit);
            rows[1].GetComponent<Kit2dUIUpDownHoverButton>().IsLit = true;
            t.True("another row lit turns the first off", !rows[0].GetComponent<Kit2dUIUpDownHoverButton>().IsLit);
            changes = 0;
            yield return Tap(scene, 0, rows[0].transform.position.y);
            t.Equal("tapping the selected row fires SelectionChanged again", changes, 1);
            t.True("and closes the list", !rows[0].activeSelf);

            box.Choices = new List<string> { "a", "b", "c", "d" };
            box.RebuildRows();
            changes = 0;
            box.ChoiceIndex = 10;
            t.Equal("ChoiceIndex 10 of four selects 3", box.ChoiceIndex, 3);
            t.Text("and shows it", box.selectionLabel.Content, "d");
            t.Equal("firing once", changes, 1);
            box.Choices = new List<string>();
            box.RebuildRows();
            t.True("an empty list shows nothing at index 0", box.selectionLabel.Content == "" && box.ChoiceIndex == 0 && box.SelectedText == "");
            scene.Dispose();
        }

        static Kit2dUIClipMask Mask(UIScene scene, int anchor, float width, float height)
        {
            GameObject go = scene.Track(new GameObject("Mask"));
            go.SetActive(false);
            go.AddComponent<MeshFilter>();
            Kit2dUIClipMask mask = go.AddComponent<Kit2dUIClipMask>();
            mask.maskAnchor = anchor;
            mask.maskWidth = width;
            mask.maskHeight = height;
            go.SetActive(true);
            return mask;
        }

        public static IEnumerator ClipMask(CaseTable t)
        {
            UIScene scene = new UIScene();
            Kit2dUIClipMask square = Mask(scene, 4, 1, 1);
            Vector3[] corners = square.MaskFilter.sharedMesh.vertices;
            t.Exact("the default mask's first corner", corners[0], new Vector3(-0.5f, -0.5f, -1));
            t.Exact("and its last", corners[3], new Vector3(0.5f, 0.5f, -1));
            BoxCollider box = square.MaskCollider;
            t.True("has a box collider", box != null);
            t.Exact("centred at the mask's depth", box.center, new Vector3(0, 0, -1));
            t.Near("of extents (0.5, 0.5, 0.0001)", box.extents, new Vector3(0.5f, 0.5f, 0.0001f), 1e-6f);
            t.True("the mesh is not saved", square.MaskFilter.sharedMesh.hideFlags == HideFlags.DontSave);
            yield return null;
            RaycastHit hit;
            t.True("the box catches a ray from the camera", Physics.Raycast(new Ray(new Vector3(0, 0, -10), Vector3.Forward), out hit, 20)
                   && hit.collider == box);
            t.True("the triangles face the camera", Vector3.Cross(corners[3] - corners[0], corners[1] - corners[0]).z < 0);

            Kit2dUIClipMask anchored = Mask(scene, 6, 4, 2);
            Vector3[] c = anchored.MaskFilter.sharedMesh.vertices;
            t.Exact("anchor 6: (0, -2, -1)", c[0], new Vector3(0, -2, -1));
            t.Exact("(4, -2, -1)", c[1], new Vector3(4, -2, -1));
            t.Exact("(0, 0, -1)", c[2], new Vector3(0, 0, -1));
            t.Exact("(4, 0, -1)", c[3], new Vector3(4, 0, -1));
            Kit2dUIClipMask odd = Mask(scene, 12, 2, 2);
            t.Exact("anchor code 12 is 0", odd.MaskFilter.sharedMesh.vertices[0], new Vector3(0, 0, -1));
            odd.withCollider = false;
            odd.BuildMask();
            yield return null;
            t.True("without a collider BuildMask destroys the box", odd.GetComponent<BoxCollider>() == null);
            scene.Dispose();
        }
    }
}
