namespace AdKit
{
    // The first interstitial network's client. Its events come back as messages, each with the
    // location, to the game object named at initialisation: InterstitialCached once a requested
    // interstitial is cached, InterstitialClosed when a shown one closes, InterstitialRecache when
    // the location must be requested again.
    public static partial class CachedNetwork
    {
    }
}
