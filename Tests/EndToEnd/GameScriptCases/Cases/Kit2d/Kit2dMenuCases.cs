using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // What the game's menus rely on from the kit's UI: the clock and the router across level
    // loads, items woken before their router, the UI sounds and the sprite button's sounds.
    public static class Kit2dMenuCases
    {
        static IEnumerator LoadBoot()
        {
            Application.LoadLevel("Boot");
            yield return UIScene.Frames(2);
        }

        // A clip of ten seconds of silence, longer than any table that plays it.
        static AudioClip Clip(string name)
        {
            return AudioClip.Create(name, 441000, 1, 44100, false, false);
        }

        public static IEnumerator Router(CaseTable t)
        {
            // The clock as the kit starts it, before any router restarts it.
            typeof(Kit2dUIClock).TypeInitializer.Invoke(null, null);
            t.Exact("before any Restart the clock steps 1/60 s", Kit2dUIClock.Step, 0.016666668f);

            ScriptedPointers pointers = new ScriptedPointers();
            Kit2dUIPointerInput.Current = pointers;
            GameObject early = new GameObject("Early Item");
            early.AddComponent<BoxCollider>().size = new Vector3(2, 2, 0.2f);
            Kit2dUIItem item = early.AddComponent<Kit2dUIItem>();
            List<string> notes = new List<string>();
            UIScene.Note(item, notes);
            GameProbe.ClearLog();
            yield return null;
            t.True("an item started without a router says so",
                   Kit2dUIInputRouter.Shared == null && GameProbe.LogText().Contains("UI item Early Item finds no input router"));
            UIScene scene = new UIScene(pointers);
            scene.Track(early);
            yield return null;
            yield return pointers.Stroke(1, 0);
            t.True("and works once a router is added", UIScene.Joined(notes).Contains("Early Item Tapped"));

            Kit2dUIInputRouter before = scene.router;
            yield return LoadBoot();
            t.True("a level load takes the router with its scene", before == null && Kit2dUIInputRouter.Shared == null);
            UIScene next = new UIScene(pointers);
            yield return null;
            t.True("the new scene's router is the shared one", Kit2dUIInputRouter.Shared == next.router && next.router != null);
            Kit2dUIItem after = next.Item("After Load", 0, 0);
            UIScene.Note(after, notes);
            yield return null;
            yield return pointers.Stroke(2, 0);
            t.True("and routes the new scene's items", UIScene.Joined(notes).Contains("After Load Tapped"));
            next.Dispose();
            scene.Dispose();
        }

        public static IEnumerator Sounds(CaseTable t)
        {
            Kit2dUISoundPlayer player = Kit2dUISoundPlayer.Shared;
            yield return LoadBoot();
            t.True("the shared sound player survives a level load", player != null && Kit2dUISoundPlayer.Shared == player);

            UIScene scene = new UIScene();
            Kit2dUIItem item = scene.Item("Tap Only", 0, 0);
            item.gameObject.SetActive(false);
            Kit2dUIEventSounds sounds = item.gameObject.AddComponent<Kit2dUIEventSounds>();
            sounds.boundItem = item;
            sounds.tapClip = Clip("tap");
            item.gameObject.SetActive(true);
            AudioSource source = player.Source;
            source.Stop();
            yield return null;
            ScriptedPointers p = scene.pointers;
            p.Touch(0, 1, UIScene.Screen(0, 0));
            yield return null;
            t.Text("a press of an item with only a tap clip plays nothing", GameProbe.OneShotClips(source), "");
            p.Touch(3, 1, UIScene.Screen(0, 0));
            yield return null;
            p.touches.Clear();
            t.Text("its tap plays the clip once", GameProbe.OneShotClips(source), "tap");
            p.Touch(0, 2, UIScene.Screen(0, 0));
            yield return null;
            p.Touch(1, 2, UIScene.Screen(4, 0));
            yield return null;
            p.Touch(3, 2, UIScene.Screen(4, 0));
            yield return null;
            p.touches.Clear();
            t.Text("a finger that leaves the item before it lifts plays nothing", GameProbe.OneShotClips(source), "tap");
            source.Stop();
            scene.Dispose();
        }

        // A sprite button of a 2 × 2 box at the origin on the scene's camera, with the three sounds.
        static Kit2dButton SoundingButton(UIScene scene, List<string> notes)
        {
            GameObject go = scene.Track(new GameObject("Sounding Button"));
            go.AddComponent<BoxCollider>().size = new Vector3(2, 2, 0.2f);
            Kit2dButton button = go.AddComponent<Kit2dButton>();
            button.viewCamera = scene.camera;
            button.pressedScale = 1;
            button.pressSound = Clip("press");
            button.releaseSound = Clip("release");
            button.clickSound = Clip("click");
            button.Clicked += b => notes.Add("Clicked");
            return button;
        }

        // The mouse pressed at the first point, held through the others, released at the last; then
        // the frames until the button has handled the click.
        static IEnumerator Press(ScriptedPointers p, Kit2dButton button, params float[] xs)
        {
            p.Mouse(true, true, false, UIScene.Screen(xs[0], 0));
            yield return null;
            for (int i = 1; i < xs.Length; i++)
            {
                p.Mouse(false, true, false, UIScene.Screen(xs[i], 0));
                yield return null;
            }
            p.Mouse(false, false, true, UIScene.Screen(xs[xs.Length - 1], 0));
            yield return UIScene.Frames(2);
            p.Mouse(false, false, false, UIScene.Screen(xs[xs.Length - 1], 0));
            yield return Kit2dControlCases.UntilIdle(button);
        }

        public static IEnumerator ButtonSounds(CaseTable t)
        {
            UIScene scene = new UIScene();
            scene.router.AcceptInput = false;
            List<string> notes = new List<string>();
            Kit2dButton button = SoundingButton(scene, notes);
            yield return null;
            yield return Press(scene.pointers, button, 0, 5, 0);
            t.Text("press, off, back on, release sounds press, release, press, click", GameProbe.OneShotClips(button.audio),
                   "press, release, press, click");
            t.Text("and clicks", UIScene.Joined(notes), "Clicked");
            button.audio.Stop();

            // The collider in front appears once the press is accepted, over the part the finger
            // moves to.
            button.PressBegun += b =>
            {
                GameObject blocker = scene.Track(new GameObject("In Front"));
                blocker.transform.position = new Vector3(0.5f, 0, -2);
                blocker.AddComponent<BoxCollider>().size = new Vector3(2, 2, 0.2f);
            };
            yield return Press(scene.pointers, button, 0, 0.5f);
            t.Text("a press that moves over a collider in front of the button stays on it", GameProbe.OneShotClips(button.audio),
                   "press, click");
            t.Text("and clicks there", UIScene.Joined(notes), "Clicked");
            button.audio.Stop();
            scene.Dispose();
        }
    }
}
