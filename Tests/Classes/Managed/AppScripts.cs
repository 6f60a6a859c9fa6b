using System.Runtime.InteropServices;
using TamsoEngine;

namespace TamsoAppTests
{
    // What the scripts did, in order: "entry;" per call.
    public static class Trace
    {
        public static string Text = "";

        public static void Add(string entry)
        {
            Text += entry + ";";
        }
    }

    // Receives plug-in messages; some of them queue further messages through the plug-in entry.
    public class MessageReceiver : MonoBehaviour
    {
        [DllImport("__Internal")]
        static extern void TamsoSendMessage(string objectName, string methodName, string message);

        void Take(string message)
        {
            Trace.Add("Take " + message);
        }

        void Echo(string message)
        {
            Trace.Add("Echo " + message);
            TamsoSendMessage("Receiver", "Take", "echoed " + message);
        }

        // Queues itself again on every delivery.
        void Forever(string message)
        {
            Trace.Add("Forever");
            TamsoSendMessage("Receiver", "Forever", message);
        }
    }

    // Records the pause messages of the player: "OnApplicationPause True" for a background pause.
    public class PauseReceiver : MonoBehaviour
    {
        void OnApplicationPause(bool paused)
        {
            Trace.Add("OnApplicationPause " + paused);
        }
    }

    // The static methods the script events call.
    public static class AppEvents
    {
        public static void DisplaysUpdated() { Trace.Add("displays"); }
        public static void BannerClicked() { Trace.Add("clicked"); }
        public static void BannerLoaded() { Trace.Add("loaded"); }
        public static void InterstitialLoaded() { Trace.Add("interstitial"); }
    }
}
