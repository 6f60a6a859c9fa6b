namespace TamsoEngine
{
    // Who sent a call, a state update or an instantiation, when, and through which view.
    public partial struct NetworkMessageInfo
    {
#pragma warning disable 649
        double m_TimeStamp;
        int m_Sender;
        NetworkViewID m_ViewID;
#pragma warning restore 649

        // The network time in seconds at which the message was sent.
        public double timestamp
        {
            get { return m_TimeStamp; }
        }

        public NetworkPlayer sender
        {
            get { return new NetworkPlayer(m_Sender); }
        }

        // The view of the message; null, with an error, for a message without a view ID.
        public NetworkView networkView
        {
            get
            {
                if (m_ViewID == NetworkViewID.unassigned)
                {
                    Debug.LogErrorMessage("No NetworkView is assigned to this NetworkMessageInfo object. Note that this is expected in OnNetworkInstantiate().");
                    return NullNetworkView();
                }
                return NetworkView.Find(m_ViewID);
            }
        }
    }
}
