namespace TamsoEngine
{
    // The script face of the network view component: remote procedure calls from this view, its
    // observed component, state synchronization, view ID, group and scope.
    public sealed partial class NetworkView
    {
        public NetworkView()
        {
        }

        // Calls the method of that name on the scripts of this view's game object on the peers the
        // mode chooses.
        public void RPC(string name, RPCMode mode, params object[] args)
        {
            Internal_RPC(this, name, mode, args);
        }

        // Calls the method on one player only.
        public void RPC(string name, NetworkPlayer target, params object[] args)
        {
            Internal_RPC_Target(this, name, target, args);
        }

        public NetworkViewID viewID
        {
            get
            {
                NetworkViewID id;
                Internal_GetViewID(out id);
                return id;
            }
            set { INTERNAL_CALL_SetViewID(this, ref value); }
        }

        static void INTERNAL_CALL_SetViewID(NetworkView view, ref NetworkViewID viewID)
        {
            Internal_SetViewID(view, viewID);
        }

        public bool isMine
        {
            get { return viewID.isMine; }
        }

        public NetworkPlayer owner
        {
            get { return viewID.owner; }
        }
    }
}
