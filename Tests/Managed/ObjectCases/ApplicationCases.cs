using System;
using System.Collections.Generic;
using System.IO;
using TamsoEngine;

namespace TamsoTests
{
    // The application's services in a program without levels, player settings or application
    // layer: loading refusals, stream queries, platform facts, paths, screenshots, the web-page
    // bridge, versions, user authorization and the log callback.
    public static class ApplicationCases
    {
        const string MissingLevel = "couldn't be loaded because it has not been added to the build settings.\n"
                                    + "To add a level to the build settings use the menu File->Build Settings...";

        static string Refusal(string name, int index)
        {
            return "Level '" + name + "' (" + index + ") " + MissingLevel;
        }

        public static void LevelLoading(CaseTable t)
        {
            Action[] byName = {
                () => Application.LoadLevel("Nowhere"), () => Application.LoadLevelAdditive("Nowhere"),
                () => Application.LoadLevelAsync("Nowhere"), () => Application.LoadLevelAdditiveAsync("Nowhere")
            };
            Action[] byIndex = {
                () => Application.LoadLevel(3), () => Application.LoadLevelAdditive(3),
                () => Application.LoadLevelAsync(3), () => Application.LoadLevelAdditiveAsync(3)
            };
            for (int i = 0; i < byName.Length; i++)
            {
                ObjectProbe.ClearLog();
                byName[i]();
                t.True("load form " + i + " by name passes the name and -1", ObjectProbe.LogText().Contains(Refusal("Nowhere", -1)));
                ObjectProbe.ClearLog();
                byIndex[i]();
                t.True("load form " + i + " by index passes no name and the index", ObjectProbe.LogText().Contains(Refusal("", 3)));
            }
            t.True("an unknown level gives no operation", Application.LoadLevelAsync("Nowhere") == null
                                                          && Application.LoadLevelAdditiveAsync(0) == null);

            t.Equal("no levels here", Application.levelCount, 0);
            t.Equal("the progress of level -1", Application.GetStreamProgressForLevel(-1), 0.0f);
            t.Equal("of the level count", Application.GetStreamProgressForLevel(Application.levelCount), 0.0f);
            t.Equal("by name always 1", Application.GetStreamProgressForLevel("Nowhere"), 1.0f);
            t.True("no index can be loaded", !Application.CanStreamedLevelBeLoaded(0) && !Application.CanStreamedLevelBeLoaded(-1));
            t.True("nor an unknown name", !Application.CanStreamedLevelBeLoaded("Nowhere"));
            t.Equal("nothing is streamed", Application.streamedBytes, 0);
            t.True("nothing is loading", !Application.isLoadingLevel);
        }

        public static void PlatformFacts(CaseTable t)
        {
            t.Equal("the platform code", (int)Application.platform, 8);
            t.True("not the editor", !Application.isEditor && Application.isRunningAsPlayer);
            t.True("not a web player", !Application.isWebPlayer && !Application.webSecurityEnabled);
            t.Text("no web security host", Application.webSecurityHostUrl, "");
            t.Text("no hosting page", Application.srcValue + Application.absoluteURL, "");
            t.True("playing", Application.isPlaying);
            t.Text("the engine version is the data's", Application.tamsoVersion, ObjectProbe.SerializedFileVersion());
            t.Equal("its numeric form", Application.GetNumericTamsoVersion(Application.tamsoVersion),
                    Application.GetNumericTamsoVersion("1.0.0f1"));
            t.True("orders versions", Application.GetNumericTamsoVersion("1.0.1") > Application.GetNumericTamsoVersion("1.0.0"));
            t.Equal("no build settings here", Application.GetBuildTamsoVersion(), 0);
            t.Equal("no application layer: unknown language", Application.systemLanguage, SystemLanguage.Unknown);
            t.Equal("and no network", Application.internetReachability, NetworkReachability.NotReachable);

            int rate = Application.targetFrameRate;
            Application.targetFrameRate = 20;
            t.Equal("the target frame rate is kept", Application.targetFrameRate, 20);
            Application.targetFrameRate = rate;
            t.True("no player settings: not in the background", !Application.runInBackground);
        }

        public static void Paths(CaseTable t)
        {
            t.True("the data folder is the bundle's Data", Application.dataPath.EndsWith("/Data"));
            t.Text("streaming assets lie in its Raw", Application.streamingAssetsPath, Application.dataPath + "/Raw");
            string root = Path.Combine(Path.GetTempPath(), "TamsoPaths" + Guid.NewGuid().ToString("N"));
            string documents = Path.Combine(root, "deep", "Documents");
            ObjectProbe.SetDocumentsFolder(documents);
            t.Text("the persistent folder is the documents folder", Application.persistentDataPath, documents);
            t.True("made on first use with its parents", Directory.Exists(documents));
            ObjectProbe.SetDocumentsFolder("");
            t.Text("none without a documents folder", Application.persistentDataPath, "");
            File.WriteAllText(Path.Combine(root, "file"), "");
            ObjectProbe.SetDocumentsFolder(Path.Combine(root, "file", "Documents"));
            t.Text("none when it cannot be made", Application.persistentDataPath, "");
            ObjectProbe.ResetFolders();
            Directory.Delete(root, true);
        }

        public static void Screenshots(CaseTable t)
        {
            ObjectProbe.SetDocumentsFolder("/screens");
            int[][] sizes = { new[] { -3, 0 }, new[] { 0, 0 }, new[] { 2, 2 }, new[] { 16, 16 }, new[] { 40, 16 } };
            foreach (int[] size in sizes)
            {
                Application.CaptureScreenshot("shot.png", size[0]);
                t.Equal("super size " + size[0], ObjectProbe.PendingScreenshotSuperSize(), size[1]);
            }
            Application.CaptureScreenshot("a/shot.png");
            t.Text("the file lies in the documents folder", ObjectProbe.PendingScreenshotPath(), "/screens/a/shot.png");
            t.Equal("the one-argument form asks for size 0", ObjectProbe.PendingScreenshotSuperSize(), 0);
            foreach (string name in new[] { "../x.png", "/tmp/x.png", "a/../../x.png", "..", "" })
            {
                ObjectProbe.ClearPendingScreenshot();
                ObjectProbe.ClearLog();
                Application.CaptureScreenshot(name, 1);
                t.True("a name leaving the folder is refused: '" + name + "'",
                       ObjectProbe.PendingScreenshotPath() == "" && ObjectProbe.LogText().Contains("documents folder"));
            }
            Application.CaptureScreenshot("..hidden.png");
            t.Text("a name merely starting with dots is kept", ObjectProbe.PendingScreenshotPath(), "/screens/..hidden.png");
            ObjectProbe.ClearPendingScreenshot();
            ObjectProbe.ResetFolders();
        }

        static string FirstLoggedLine()
        {
            return ObjectProbe.LogText().Split('\n')[0];
        }

        public static void WebPageBridge(CaseTable t)
        {
            string[][] scripts = { new[] { "a", "a;" }, new[] { "a;", "a;" }, new[] { "", "" } };
            foreach (string[] script in scripts)
            {
                ObjectProbe.ClearLog();
                Application.ExternalScript(script[0]);
                t.Text("ExternalScript(\"" + script[0] + "\")", FirstLoggedLine(), "External Call: " + script[1]);
            }
            ObjectProbe.ClearLog();
            Application.ExternalCall("f", null, "say \"hi\"\n", 'c', '"', 3, 2.5f, 0.25, new List<object> { 1, "x" });
            t.Text("ExternalCall writes script literals", FirstLoggedLine(),
                   "External Call: f(null,\"say \\\"hi\\\"\\n\",\"c\",\"\\\"\",3,2.5,0.25,[1,\"x\"]);");
            ObjectProbe.ClearLog();
            Application.OpenURL("-x");
            t.True("a URL starting with '-' is refused", ObjectProbe.LogText().Contains("is not opened"));
            ObjectProbe.ClearLog();
            Application.OpenURL("https://example.org/a b");
            t.True("another is logged before it goes to the application", ObjectProbe.LogText().StartsWith("Open URL: https://example.org/a b"));
        }

        public static void Authorization(CaseTable t)
        {
            t.True("mode 0 is always granted", Application.HasUserAuthorization((UserAuthorization)0));
            t.True("both kinds start granted", Application.HasUserAuthorization(UserAuthorization.WebCam | UserAuthorization.Microphone));
            AsyncOperation granted = Application.RequestUserAuthorization(UserAuthorization.WebCam | UserAuthorization.Microphone);
            t.True("asking for what is granted is done at once", granted.isDone && Application.authorizationRequestMode == 0);

            UserAuthorization more = (UserAuthorization)4;
            AsyncOperation pending = Application.RequestUserAuthorization(more | UserAuthorization.WebCam);
            t.True("asking for more waits", !pending.isDone && pending.progress == 0.0f);
            t.Equal("for the requested mode", (int)Application.authorizationRequestMode, 5);
            ObjectProbe.ClearLog();
            AsyncOperation second = Application.RequestUserAuthorization(more);
            t.True("a second request is refused", ObjectProbe.LogText().Contains("A RequestUserAuthorization is already pending."));
            t.True("with a finished operation", second.isDone);
            Application.ReplyToUserAuthorizationRequest(true);
            t.True("the answer finishes the request", pending.isDone && Application.authorizationRequestMode == 0);
            t.True("and grants it", Application.HasUserAuthorization(more) && Application.HasUserAuthorization(UserAuthorization.WebCam));
            Application.ReplyToUserAuthorizationRequest(false, true);
            t.True("an answer without a request changes nothing", Application.HasUserAuthorization(more));
        }

        static List<string> lines = new List<string>();

        static void Record(string condition, string stackTrace, LogType type)
        {
            lock (lines)
                lines.Add(type + " " + condition);
        }

        static void RecordAndLog(string condition, string stackTrace, LogType type)
        {
            Record(condition, stackTrace, type);
            MonoBehaviour.print("inside " + condition);
        }

        public static void LogCallback(CaseTable t)
        {
            lines.Clear();
            Application.SetLogCallback(Record);
            int[] modes = { 0x20000, 0x1, 0x2, 0x200, 0x4 };
            foreach (int mode in modes)
                ObjectProbe.LogLine(mode, "mode " + mode);
            MonoBehaviour.print("printed");
            t.Text("each line reaches the handler with its type", string.Join("|", lines.ToArray()),
                   "Exception mode 131072|Error mode 1|Assert mode 2|Warning mode 512|Log mode 4|Log printed");

            lines.Clear();
            ObjectProbe.LogWarningOnWorkerThread("worker", true);
            t.Equal("the main-thread handler misses a worker's line", lines.Count, 0);
            Application.SetThreadedLogCallback(Record);
            ObjectProbe.LogWarningOnWorkerThread("attached", true);
            ObjectProbe.LogWarningOnWorkerThread("unattached", false);
            t.Text("the threaded one gets the lines of attached threads only", string.Join("|", lines.ToArray()), "Warning attached");

            lines.Clear();
            ObjectProbe.ClearLog();
            Application.SetLogCallback(RecordAndLog);
            MonoBehaviour.print("outer");
            t.Text("a line logged inside the handler is dropped", string.Join("|", lines.ToArray()), "Log outer");
            t.True("entirely", !ObjectProbe.LogText().Contains("inside"));

            lines.Clear();
            Application.SetLogCallback(null);
            MonoBehaviour.print("after");
            typeof(Application).GetMethod("CallLogCallback", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic)
                .Invoke(null, new object[] { "direct", "", LogType.Log });
            t.Equal("null removes the forwarding and the handler", lines.Count, 0);
        }
    }
}
