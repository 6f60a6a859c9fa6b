using System;
using System.Runtime.InteropServices;
using TamsoEngine.SocialPlatforms.Impl;

namespace TamsoEngine.SocialPlatforms.GameCenter
{
    // One load of a leaderboard from GameCenter: the native loader record in the first field and
    // the board its results go to.
    [StructLayout(LayoutKind.Sequential)]
    public partial class GcLeaderboard
    {
#pragma warning disable 649
        internal IntPtr m_InternalLeaderboard;
#pragma warning restore 649
        Leaderboard m_GenericLeaderboard;

        internal GcLeaderboard(Leaderboard board)
        {
            m_GenericLeaderboard = board;
        }

        ~GcLeaderboard()
        {
            Dispose();
        }

        internal bool Contains(Leaderboard board)
        {
            return m_GenericLeaderboard == board;
        }

        internal void SetScores(GcScoreData[] scoreDatas)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetScores(GcScoreData.ToScores(scoreDatas));
        }

        internal void SetLocalScore(GcScoreData scoreData)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetLocalUserScore(scoreData.ToScore());
        }

        internal void SetMaxRange(uint maxRange)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetMaxRange(maxRange);
        }

        internal void SetTitle(string title)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetTitle(title);
        }
    }
}
