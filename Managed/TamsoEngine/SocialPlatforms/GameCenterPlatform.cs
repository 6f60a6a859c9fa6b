using System;
using System.Runtime.InteropServices;

namespace TamsoEngine.SocialPlatforms.GameCenter
{
    // The GameCenter backend of the social platform. The platform's answers arrive at its static
    // callback methods, found by name.
    public partial class GameCenterPlatform
    {
    }

    // A leaderboard loaded from GameCenter; the first field holds its native record.
    [StructLayout(LayoutKind.Sequential)]
    public partial class GcLeaderboard
    {
#pragma warning disable 649
        internal IntPtr m_InternalLeaderboard;
#pragma warning restore 649
    }
}
