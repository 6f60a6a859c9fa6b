using System;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // Records what its RPC methods were called with.
    public class CallReceiver : MonoBehaviour
    {
        public static int calls;
        public static int lastInt;
        public static float lastFloat;
        public static double lastTime;
        public static int lastSender;
        public static string lastText;
        public static NetworkViewID lastViewID;
        public static int[] lastInts;
        public static Vector3[] lastVectors;
        public static bool lastBool;

        public static void Forget()
        {
            calls = 0;
            lastText = null;
            lastInts = null;
            lastVectors = null;
        }

        [RPC]
        void Add(int a, float b, NetworkMessageInfo info)
        {
            ++calls;
            lastInt = a;
            lastFloat = b;
            lastTime = info.timestamp;
            lastSender = info.sender.index();
        }

        [RPC]
        void Takes(int a)
        {
            ++calls;
            lastInt = a;
        }

        [RPC]
        void Text(string text)
        {
            ++calls;
            lastText = text;
        }

        [RPC]
        void Points(Vector3[] points)
        {
            ++calls;
            lastVectors = points;
        }

        [RPC]
        void Mixed(int[] before, NetworkViewID id, bool flag, int[] after)
        {
            ++calls;
            lastInts = after;
            lastViewID = id;
            lastBool = flag;
            lastInt = before.Length;
        }

        [RPC]
        void Shared(int a)
        {
            ++calls;
            if (a < 0)
                throw new InvalidOperationException("refused");
        }

        void Unmarked(int a)
        {
            ++calls;
        }
    }

    // A second script declaring one of the methods.
    public class SecondReceiver : MonoBehaviour
    {
        public static int calls;

        [RPC]
        void Shared(int a)
        {
            ++calls;
        }
    }

    // Writes and reads its own state through the view's stream.
    public class StateWriter : MonoBehaviour
    {
        public static float value;
        public static bool flag;
        public static BitStream kept;

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            kept = stream;
            if (stream.isWriting)
            {
                stream.Serialize(ref value);
                return;
            }
            stream.Serialize(ref flag);
        }
    }

    static class NetworkPlayerIndex
    {
        public static int index(this NetworkPlayer player)
        {
            return player.GetHashCode();
        }
    }

    public static class NetworkViewCases
    {
        static NetworkView MakeView(string name, params Type[] scripts)
        {
            GameObject gameObject = new GameObject(name);
            foreach (Type script in scripts)
                gameObject.AddComponent(script);
            NetworkView view = (NetworkView)gameObject.AddComponent(typeof(NetworkView));
            view.viewID = Network.AllocateViewID();
            return view;
        }

        static void StartWithClient()
        {
            NetworkProbe.StartServer();
            NetworkProbe.JoinClient();
            CallReceiver.Forget();
            SecondReceiver.calls = 0;
        }

        static bool Logged(string text)
        {
            return NetworkProbe.LogText().Contains(text);
        }

        // A trailing NetworkMessageInfo is filled in, never sent; mode All runs on the caller first.
        public static void Arguments(CaseTable t)
        {
            StartWithClient();
            NetworkView view = MakeView("Caller", typeof(CallReceiver));
            view.RPC("Add", RPCMode.All, 7, 2.5F);
            t.Equal("run on the caller", CallReceiver.calls, 1);
            t.Equal("int", CallReceiver.lastInt, 7);
            t.Exact("float", CallReceiver.lastFloat, 2.5F);
            t.Equal("the caller is no player of its own", CallReceiver.lastSender, -1);
            t.True("the network time", Math.Abs(CallReceiver.lastTime - Network.time) < 1.0);
            t.Equal("arrives from the client", NetworkProbe.DeliverCallsBack(), 1);
            t.Equal("run on arrival", CallReceiver.calls, 2);
            t.Equal("the sender", CallReceiver.lastSender, 1);

            view.RPC("Add", RPCMode.All, 7, 2.5F, new NetworkMessageInfo());
            t.True("an info argument is refused", Logged("Sending RPC failed because 'Add' parameter 2 (TamsoEngine.NetworkMessageInfo) is not supported."));
            view.RPC("Takes", RPCMode.All, 1.5F);
            t.True("a float for an int", Logged("Sending RPC failed because 'Takes' parameter 0 didn't match the RPC declaration. Expected 'System.Int32' but got 'System.Single'"));
            view.RPC("Points", RPCMode.All, new float[] { 1.0F, 2.0F, 3.0F });
            t.True("a float array for a Vector3 array", Logged("Sending RPC failed because 'Points' parameter 0 didn't match the RPC declaration."));
            view.RPC("Takes", RPCMode.All);
            t.True("too few arguments", Logged("Sending RPC 'Takes' failed because the number of supplied parameters doesn't match the RPC declaration. Expected 1 but got 0 parameters."));
            view.RPC("Takes", RPCMode.All, 1, 2, 3);
            t.True("too many arguments", Logged("Sending RPC 'Takes' failed because the number of supplied parameters doesn't match the rpc declaration. Expected 1 but got 3 parameters."));
            view.RPC("Takes", RPCMode.All, new object[] { null });
            t.True("a null argument", Logged("Sending RPC failed because 'Takes' parameter 0 was null"));
            t.Equal("none of them ran", CallReceiver.calls, 2);
            t.Equal("none was sent", NetworkProbe.DeliverCallsBack(), 0);
        }

        // Strings are cut to 4095 bytes; arrays arrive with their elements, empty ones wherever they stand.
        public static void Values(CaseTable t)
        {
            StartWithClient();
            NetworkView view = MakeView("Caller", typeof(CallReceiver));
            view.RPC("Text", RPCMode.Others, new string('a', 5000));
            t.True("the long string is reported", Logged("Strings sent via RPC calls may not be larger than 4096 UTF8 characters"));
            t.Equal("mode Others does not run on the caller", CallReceiver.calls, 0);
            NetworkProbe.DeliverCallsBack();
            t.Equal("arrived", CallReceiver.calls, 1);
            t.Equal("cut to 4095 bytes", CallReceiver.lastText.Length, 4095);

            view.RPC("Points", RPCMode.Others, (object)new Vector3[] { new Vector3(1, 2, 3), new Vector3(-4, 5, 0.5F) });
            NetworkProbe.DeliverCallsBack();
            t.Equal("points", CallReceiver.lastVectors.Length, 2);
            t.Exact("second point", CallReceiver.lastVectors[1], new Vector3(-4, 5, 0.5F));

            view.RPC("Mixed", RPCMode.Others, new int[0], NetworkViewID.unassigned, true, new int[0]);
            NetworkProbe.DeliverCallsBack();
            t.Equal("mixed arrived", CallReceiver.calls, 3);
            t.Equal("an empty array first", CallReceiver.lastInt, 0);
            t.True("the unassigned view ID", CallReceiver.lastViewID == NetworkViewID.unassigned);
            t.True("the flag", CallReceiver.lastBool);
            t.True("an empty array last", CallReceiver.lastInts != null && CallReceiver.lastInts.Length == 0);
        }

        // Only the first script declaring the method runs unless it throws; unmarked methods are refused.
        public static void Dispatch(CaseTable t)
        {
            StartWithClient();
            NetworkView view = MakeView("Caller", typeof(CallReceiver), typeof(SecondReceiver));
            view.RPC("Shared", RPCMode.Others, 3);
            NetworkProbe.DeliverCallsBack();
            t.Equal("the first ran", CallReceiver.calls, 1);
            t.Equal("the second did not", SecondReceiver.calls, 0);
            view.RPC("Shared", RPCMode.Others, -3);
            NetworkProbe.DeliverCallsBack();
            t.Equal("the first threw", CallReceiver.calls, 2);
            t.Equal("so the second ran", SecondReceiver.calls, 1);
            view.RPC("Unmarked", RPCMode.All, 1);
            t.True("the attribute is asked for", Logged("RPC call failed because the function 'Unmarked' in 'CallReceiver' does not have the RPC attribute."));
            view.RPC("Missing", RPCMode.All, 1);
            t.True("a missing method", Logged("RPC call failed because the function 'Missing' does not exist in the any script attached to'Caller'"));
            view.RPC("Takes", new NetworkPlayer(), 4);
            t.Equal("a specific target never runs on the caller", CallReceiver.calls, 2);
        }

        // A group counts by its low five bits: removing group 32 or 33 selects group 0 or 1.
        public static void Buffer(CaseTable t)
        {
            StartWithClient();
            NetworkView view = MakeView("Caller", typeof(CallReceiver));
            view.RPC("Takes", RPCMode.AllBuffered, 5);
            t.Equal("buffered", NetworkProbe.BufferedCalls(), 1);
            Network.RemoveRPCs(Network.player, 33);
            t.Equal("group 33 is group 1", NetworkProbe.BufferedCalls(), 1);
            Network.RemoveRPCs(Network.player, 32);
            t.Equal("group 32 is group 0", NetworkProbe.BufferedCalls(), 0);
            view.RPC("Takes", RPCMode.AllBuffered, 6);
            Network.RemoveRPCs(-32);
            t.Equal("so is group -32, for every sender", NetworkProbe.BufferedCalls(), 0);
        }

        // The script's own state: delta tolerance, booleans read back clean, no stream after the call.
        public static void ScriptState(CaseTable t)
        {
            StartWithClient();
            NetworkView view = MakeView("State", typeof(StateWriter));
            view.observed = view.GetComponent<StateWriter>();
            t.True("observed", view.observed is StateWriter);
            StateWriter.value = 1.0F;
            NetworkProbe.SendState(view);
            t.Equal("the initial state", NetworkProbe.TakeSentStates(), 1);
            StateWriter.value += 0.000005F;
            NetworkProbe.SendState(view);
            t.Equal("a change below the delta", NetworkProbe.TakeSentStates(), 0);
            StateWriter.value += 0.00002F;
            NetworkProbe.SendState(view);
            t.Equal("a change above it", NetworkProbe.TakeSentStates(), 1);

            view.stateSynchronization = NetworkStateSynchronization.Unreliable;
            StateWriter.flag = false;
            NetworkProbe.ReceiveState(view, new byte[] { 0x80 });
            t.True("bit 1 reads true", StateWriter.flag);
            bool raised = false;
            try
            {
                bool reading = StateWriter.kept.isReading;
                t.True("never here", !reading && false);
            }
            catch (NullReferenceException)
            {
                raised = true;
            }
            t.True("a kept stream raises", raised);
            view.observed = null;
            t.True("observed cleared", view.observed == null);
        }

        // Groups, scope and lookups of the view.
        public static void ViewMembers(CaseTable t)
        {
            StartWithClient();
            NetworkView view = MakeView("Members");
            view.group = 31;
            t.Equal("group 31", view.group, 31);
            view.group = -1;
            t.True("-1 refused", Logged("Groups must be between 0 and 31."));
            t.Equal("group kept", view.group, 31);
            t.True("scope of a connected player", view.SetScope(Network.connections[0], false));
            t.True("found by its ID", NetworkView.Find(view.viewID) == view);
            t.True("mine", view.isMine);
            t.Equal("owner", view.owner, Network.player);
        }
    }

    public static class NetworkTypeCases
    {
        static NetworkViewID ViewID(int levelPrefix, int id, int type)
        {
            object boxed = NetworkViewID.unassigned;
            FieldInfo[] fields = typeof(NetworkViewID).GetFields(BindingFlags.NonPublic | BindingFlags.Instance);
            fields[0].SetValue(boxed, levelPrefix);
            fields[1].SetValue(boxed, id);
            fields[2].SetValue(boxed, type);
            return (NetworkViewID)boxed;
        }

        public static void Players(CaseTable t)
        {
            t.Text("unassigned", NetworkPlayer.unassigned.ToString(), "-1");
            t.True("equal indexes", NetworkPlayer.unassigned == NetworkPlayer.unassigned);
            t.True("not a view ID", !NetworkPlayer.unassigned.Equals(NetworkViewID.unassigned));
            t.True("not an int", !NetworkPlayer.unassigned.Equals(-1));
        }

        public static void ViewIDs(CaseTable t)
        {
            NetworkViewID some = ViewID(1, 2, 3);
            t.Equal("hash", some.GetHashCode(), 0);
            t.Equal("unassigned hash", NetworkViewID.unassigned.GetHashCode(), 0);
            t.True("yet different", some != NetworkViewID.unassigned);
            t.True("equal to itself", some == ViewID(1, 2, 3));
            t.True("not a player", !some.Equals(NetworkPlayer.unassigned));
            t.Text("scene text", ViewID(3, 12, 1).ToString(), "SceneID: 12 Level Prefix: 3");
            t.Text("allocated text", ViewID(0, 12, 0).ToString(), "AllocatedID: 12");
        }

        public static void Pings(CaseTable t)
        {
            Ping unmade = (Ping)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(Ping));
            t.True("no record is not done", !unmade.isDone);
            t.Equal("no record has no time", unmade.time, -1);
        }

        public static void LocalPlayer(CaseTable t)
        {
            NetworkProbe.StartServer();
            NetworkPlayer server = Network.player;
            t.Equal("the server is player 0", server.GetHashCode(), 0);
            t.Equal("its port is the bound port", server.port, NetworkProbe.LocalPort());
            t.Text("its GUID is the local one", server.guid, NetworkProbe.LocalGuid());
        }

        public static void Connects(CaseTable t)
        {
            t.Equal("null list", Network.Connect((string[])null, 25000), NetworkConnectionError.EmptyConnectTarget);
            t.True("logged", NetworkProbe.LogText().Contains("Empty host IP list given in Connect"));
            t.Equal("empty list", Network.Connect(new string[0], 25000), NetworkConnectionError.EmptyConnectTarget);
            HostData natWithoutGuid = new HostData();
            natWithoutGuid.useNat = true;
            natWithoutGuid.guid = "";
            natWithoutGuid.ip = new string[0];
            t.Equal("NAT without a GUID takes the addresses", Network.Connect(natWithoutGuid), NetworkConnectionError.EmptyConnectTarget);
            bool raised = false;
            try
            {
                Network.Connect(new HostData());
            }
            catch (NullReferenceException)
            {
                raised = true;
            }
            t.True("a script-made host raises", raised);
        }

        // A player count that leaves no room for the two service links, or none at all, is refused
        // before any socket opens.
        public static void ServerCounts(CaseTable t)
        {
            foreach (int count in new[] { int.MaxValue, int.MaxValue - 1, -1, int.MinValue })
            {
                t.Equal("InitializeServer(" + count + ")", Network.InitializeServer(count, 0, false),
                        NetworkConnectionError.CreateSocketOrThreadFailure);
                t.True("and no server runs for " + count, !Network.isServer);
            }
        }

        public static void ServiceAddresses(CaseTable t)
        {
            Network.natFacilitatorIP = "10.0.0.1:50005";
            t.Text("facilitator with its port", Network.natFacilitatorIP, "10.0.0.1:50005");
            Network.connectionTesterIP = "10.0.0.1:50005";
            t.Text("tester without", Network.connectionTesterIP, "10.0.0.1");
            Network.proxyIP = "10.0.0.1:50005";
            t.Text("proxy without", Network.proxyIP, "10.0.0.1");
        }
    }
}
