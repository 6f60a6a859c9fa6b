using System;

namespace TamsoEngine
{
    // Services this player does not have: every operation raises the invalid-operation exception.
    public sealed class UnsupportedServices
    {
        public UnsupportedServices()
        {
        }

        public static void OpenWebView()
        {
            Refuse("Web views are not supported on this platform.");
        }

        public static void PlayFullScreenVideoStream()
        {
            Refuse("Streamed full-screen video is not supported on this platform.");
        }

        // The message says why for the reader of the call; the exception carries none.
        public static void Refuse(string message)
        {
            throw new InvalidOperationException();
        }

        public void Attach(object target)
        {
            throw new InvalidOperationException();
        }
    }
}
