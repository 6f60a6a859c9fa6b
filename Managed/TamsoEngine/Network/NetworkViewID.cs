namespace TamsoEngine
{
    // The name of a networked view, the same on every peer.
    public partial struct NetworkViewID
    {
#pragma warning disable 649
        int a;
        int b;
        int c;
#pragma warning restore 649

        // Whether this peer owns the view ID.
        public bool isMine
        {
            get { return Internal_IsMine(this); }
        }

        // The owning player; -1 when the allocator knows none.
        public NetworkPlayer owner
        {
            get
            {
                NetworkPlayer player = new NetworkPlayer(0);
                Internal_GetOwner(this, out player);
                return player;
            }
        }

        public override string ToString()
        {
            return Internal_GetString(this);
        }

        public static bool operator ==(NetworkViewID lhs, NetworkViewID rhs)
        {
            return Internal_Compare(lhs, rhs);
        }

        public static bool operator !=(NetworkViewID lhs, NetworkViewID rhs)
        {
            return !Internal_Compare(lhs, rhs);
        }

        public override bool Equals(object other)
        {
            if (!(other is NetworkViewID))
                return false;
            return Internal_Compare(this, (NetworkViewID)other);
        }

        public override int GetHashCode()
        {
            return a ^ b ^ c;
        }
    }
}
