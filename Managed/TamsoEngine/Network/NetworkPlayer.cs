namespace TamsoEngine
{
    // One peer of the game: 0 is the server, the clients are numbered by the server; -1 is none.
    public partial struct NetworkPlayer
    {
        internal int index;

        // A player is never found by address: this logs an error and names player 0.
        public NetworkPlayer(string ip, int port)
        {
            Debug.LogErrorMessage("A NetworkPlayer cannot be made from an address and port: use Network.player or Network.connections");
            index = 0;
        }

        internal NetworkPlayer(int playerIndex)
        {
            index = playerIndex;
        }

        bool IsLocal
        {
            get { return index == Internal_GetPlayerIndex(); }
        }

        // The peer's address text; this host's own for the local player.
        public string ipAddress
        {
            get { return IsLocal ? Internal_GetLocalIP() : Internal_GetIPAddress(index); }
        }

        public int port
        {
            get { return IsLocal ? Internal_GetLocalPort() : Internal_GetPort(index); }
        }

        // The peer's GUID as decimal text; "0" for a player that is not connected.
        public string guid
        {
            get { return IsLocal ? Internal_GetLocalGUID() : Internal_GetGUID(index); }
        }

        // This peer's address as the outside sees it.
        public string externalIP
        {
            get { return Internal_GetExternalIP(); }
        }

        public int externalPort
        {
            get { return Internal_GetExternalPort(); }
        }

        public static NetworkPlayer unassigned
        {
            get { return new NetworkPlayer(-1); }
        }

        public static bool operator ==(NetworkPlayer lhs, NetworkPlayer rhs)
        {
            return lhs.index == rhs.index;
        }

        public static bool operator !=(NetworkPlayer lhs, NetworkPlayer rhs)
        {
            return lhs.index != rhs.index;
        }

        public override bool Equals(object other)
        {
            if (!(other is NetworkPlayer))
                return false;
            return ((NetworkPlayer)other).index == index;
        }

        public override int GetHashCode()
        {
            return index;
        }

        public override string ToString()
        {
            return index.ToString();
        }
    }
}
