using System.Collections.Generic;

namespace AdKit
{
    // A connection to the second interstitial network, which keeps one full-screen advertisement
    // loaded. Its listener's events come back as messages to the game object named at the
    // connection: AdDisplayed when an advertisement covers the screen, AdClosed when it closes,
    // AdClicked when the user follows its link.
    public sealed partial class SessionConnection
    {
        // The key of this platform's entry in the map of application ids.
        public const string Platform = "tamso";

        readonly int connection;

        SessionConnection(int connection)
        {
            this.connection = connection;
        }

        // Null when the map holds no id for this platform or the network refuses the id.
        public static SessionConnection Open(IDictionary<string, string> appIds, string receiver)
        {
            string appId;
            if (appIds == null || !appIds.TryGetValue(Platform, out appId) || appId == null)
                return null;
            int connection = OpenConnection(appId, receiver);
            return connection != 0 ? new SessionConnection(connection) : null;
        }

        // The advertisement loaded now, or null while none is.
        public FullScreenAd CreateFullScreenAd()
        {
            return HasLoadedAd(connection) ? new FullScreenAd() : null;
        }

        public void ShowFullScreenAd()
        {
            ShowFullScreenAd(connection);
        }

        public void OpenAdLink()
        {
            OpenAdLink(connection);
        }
    }

    // A loaded advertisement of the second network.
    public sealed class FullScreenAd
    {
        internal FullScreenAd()
        {
        }
    }
}
