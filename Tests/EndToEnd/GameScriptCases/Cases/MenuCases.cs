using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // A level-select menu: its state, the sliding panel, the page strip and the lock overlay.
    class MenuScene
    {
        public readonly MenuState state;
        public readonly Transform panel = new GameObject("Panel").transform;
        public readonly Transform strip = new GameObject("Pages").transform;
        public readonly Transform lockOverlay = new GameObject("Lock").transform;
        readonly GameObject holder = new GameObject("Menu State");

        public MenuScene()
        {
            state = holder.AddComponent<MenuState>();
            state.pageCount = 4;
            panel.localPosition = new Vector3(0, 1024, -2);
        }

        public MenuButton Button(int action)
        {
            MenuButton button = new GameObject("Button " + action).AddComponent<MenuButton>();
            button.panel = panel;
            button.pageStrip = strip;
            button.lockOverlay = lockOverlay;
            button.menuState = state;
            button.action = action;
            return button;
        }
    }

    public static class MenuCases
    {
        static IEnumerator Frames(int count)
        {
            for (int i = 0; i < count; i++)
                yield return null;
        }

        // Presses the button once its start ran, then waits for a level switch.
        static IEnumerator Press(int action)
        {
            MenuButton button = new MenuScene().Button(action);
            yield return null;
            string before = Application.loadedLevelName;
            button.OnPress();
            for (int frame = 0; frame < 500 && Application.loadedLevelName == before; frame++)
                yield return null;
        }

        public static IEnumerator LevelCodes(CaseTable t)
        {
            yield return Press(2);
            t.Text("a fresh installation does not open level 2", Application.loadedLevelName, "Boot");
            yield return Press(0);
            t.Text("code 0 plays the maze", Application.loadedLevelName, GameNames.GameScene);
            t.Equal("at level 1", PlayerPrefs.GetInt(GameNames.CurrentLevelKey), 1);
            yield return TamsoTests.Boot.Load();

            PlayerPrefs.StoreInt(GameNames.UnlockedLevelKey, 5);
            PlayerPrefs.StoreInt(GameNames.CurrentLevelKey, 2);
            yield return Press(6);
            t.Text("a code above the unlocked level does nothing", Application.loadedLevelName, "Boot");
            yield return Press(25);
            t.Text("code 25 does nothing", Application.loadedLevelName, "Boot");
            t.Equal("neither changes the current level", PlayerPrefs.GetInt(GameNames.CurrentLevelKey), 2);
            yield return Press(5);
            t.Text("an unlocked level plays", Application.loadedLevelName, GameNames.GameScene);
            t.Equal("and becomes the current level", PlayerPrefs.GetInt(GameNames.CurrentLevelKey), 5);
        }

        // A press held for some frames, then released and handled to the end of the click's hold.
        static IEnumerator Click(ScriptedPointers pointers, Kit2dButton button, bool multiTouch)
        {
            Vector2 point = UIScene.Screen(0, 0);
            pointers.multiTouch = multiTouch;
            pointers.Touch(0, 1, point);
            pointers.Mouse(true, true, false, point);
            yield return null;
            for (int i = 0; i < 10; i++)
            {
                pointers.Touch(2, 1, point);
                pointers.Mouse(false, true, false, point);
                yield return null;
            }
            pointers.Touch(3, 1, point);
            pointers.Mouse(false, false, true, point);
            yield return null;
            pointers.touches.Clear();
            pointers.Mouse(false, false, false, point);
            for (int i = 0; i < 2000 && button.Busy; i++)
                yield return null;
        }

        // The menu's sprite button sends "OnPress" to the menu button of its object once a click,
        // from a touch with multi-touch on and from the mouse with it off.
        public static IEnumerator Click(CaseTable t)
        {
            PlayerPrefs.StoreInt(GameNames.UnlockedLevelKey, 3);
            MenuScene menu = new MenuScene();
            Camera camera = Kit2dFixtures.OrthographicCamera("Menu Camera", 5);
            camera.transform.position = new Vector3(0, 0, -10);
            MenuButton next = menu.Button(MenuButton.NextPage);
            next.gameObject.AddComponent<BoxCollider>().size = new Vector3(2, 2, 0.2f);
            Kit2dButton button = next.gameObject.AddComponent<Kit2dButton>();
            button.viewCamera = camera;
            button.messageTarget = next.gameObject;
            button.messageName = "OnPress";
            ScriptedPointers pointers = new ScriptedPointers();
            Kit2dUIPointerInput.Current = pointers;
            yield return null;
            yield return Click(pointers, button, true);
            t.Equal("a touch with multi-touch on presses it once", menu.state.page, 2);
            yield return WaitReady(menu.state);
            yield return Click(pointers, button, false);
            t.Equal("the mouse with multi-touch off presses it once", menu.state.page, 3);
            yield return WaitReady(menu.state);
            Kit2dUIPointerInput.Current = null;
            Object.DestroyImmediate(camera.gameObject);
        }

        public static IEnumerator SceneCodes(CaseTable t)
        {
            yield return Press(-7);
            t.Text("-7 opens the menu", Application.loadedLevelName, GameNames.MenuScene);
            yield return Press(-9);
            t.Text("-9 plays the maze", Application.loadedLevelName, GameNames.GameScene);
            GameObject marker = new GameObject("Marker");
            MenuButton replay = new MenuScene().Button(-8);
            yield return null;
            replay.OnPress();
            for (int frame = 0; frame < 500 && marker != null; frame++)
                yield return null;
            t.True("-8 loads the same level again", marker == null && Application.loadedLevelName == GameNames.GameScene);

            PlayerPrefs.StoreInt(GameNames.MenuResetKey, 7);
            new MenuScene();
            yield return null;
            t.Equal("the menu state's start stores 0 under the reset key", PlayerPrefs.GetInt(GameNames.MenuResetKey, -1), 0);
        }

        static IEnumerator WaitReady(MenuState state)
        {
            for (int frame = 0; frame < 200 && !state.ready; frame++)
                yield return null;
        }

        public static IEnumerator Pages(CaseTable t)
        {
            PlayerPrefs.StoreInt(GameNames.UnlockedLevelKey, 2);
            MenuScene menu = new MenuScene();
            MenuButton previous = menu.Button(MenuButton.PreviousPage);
            MenuButton next = menu.Button(MenuButton.NextPage);
            yield return null;
            previous.OnPress();
            t.True("previous at page 1 does nothing", menu.state.page == 1 && menu.state.ready);
            next.OnPress();
            t.True("next turns to page 2 and starts a scroll", menu.state.page == 2 && !menu.state.ready);
            next.OnPress();
            t.Equal("a press while the scroll runs does nothing", menu.state.page, 2);
            yield return WaitReady(menu.state);
            t.Exact("page 2 ends exactly at x -768", menu.strip.localPosition, new Vector3(-768, 0, 0));
            t.Exact("its level is unlocked: the lock is hidden", menu.lockOverlay.localPosition, new Vector3(-768, 0, -1));
            next.OnPress();
            t.Exact("page 3 is locked with 2 levels unlocked", menu.lockOverlay.localPosition, new Vector3(0, 0, -1));
            yield return WaitReady(menu.state);
            t.Exact("page 3 ends exactly at x -1536", menu.strip.localPosition, new Vector3(-1536, 0, 0));
            next.OnPress();
            yield return WaitReady(menu.state);
            next.OnPress();
            t.True("next at the last page does nothing", menu.state.page == 4 && menu.state.ready);
            previous.OnPress();
            t.Equal("previous turns back", menu.state.page, 3);
            yield return WaitReady(menu.state);
        }
    }

    public static class Boot
    {
        public static IEnumerator Load()
        {
            Application.LoadLevel("Boot");
            yield return null;
            yield return null;
        }
    }
}
