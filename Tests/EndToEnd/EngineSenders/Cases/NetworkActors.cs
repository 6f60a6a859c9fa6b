using System;
using System.Threading;
using TamsoEngine;

namespace TamsoTests
{
    public class ServerInitializedActor : Actor
    {
        void OnServerInitialized() { Received("OnServerInitialized"); }
    }

    public class PlayerConnectedActor : Actor
    {
        void OnPlayerConnected(NetworkPlayer player) { Received("OnPlayerConnected"); }
    }

    public class PlayerDisconnectedActor : Actor
    {
        void OnPlayerDisconnected(NetworkPlayer player) { Received("OnPlayerDisconnected"); }
    }

    // The calls the client makes on the views of the level Net.
    public class RPCActor : Actor
    {
        [RPC]
        void Ping() { Received("RPC"); }
    }

    // Writes (or reads) one number of state; the first script of each view is its observed one.
    public class SerializeActor : Actor
    {
        int state;

        void Awake()
        {
            NetworkView view = GetComponent<NetworkView>();
            if (view.observed == null || !(view.observed is SerializeActor))
                view.observed = this;
        }

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            state++;
            stream.Serialize(ref state);
            Received("OnSerializeNetworkView");
        }
    }

    public class InstantiateActor : Actor
    {
        void OnNetworkInstantiate(NetworkMessageInfo info) { Received("OnNetworkInstantiate"); }
    }

    // In a client process (the environment names the server's port): loads the level Net,
    // connects to the server on 127.0.0.1 again whenever it is not connected, calls Ping on the two
    // views of the level every frame and instantiates a crate every second.
    public class NetworkClient : MonoBehaviour
    {
        public GameObject crate;
        int port;
        float nextConnect;
        float nextCrate;

        void Awake()
        {
            string text = Environment.GetEnvironmentVariable("TAMSO_SENDERS_SERVER_PORT");
            if (string.IsNullOrEmpty(text))
            {
                enabled = false;
                return;
            }
            port = int.Parse(text);
            DontDestroyOnLoad(gameObject);
            Application.LoadLevel("Net");
        }

        void Update()
        {
            Thread.Sleep(2);
            float now = Time.realtimeSinceStartup;
            if (Network.peerType == NetworkPeerType.Disconnected)
            {
                if (now >= nextConnect)
                {
                    Network.Connect("127.0.0.1", port);
                    nextConnect = now + 0.3f;
                }
                return;
            }
            if (Network.peerType != NetworkPeerType.Client)
                return;
            foreach (string name in new string[] { "Stage View", "Rival View" })
            {
                GameObject found = GameObject.Find(name);
                if (found != null)
                    found.GetComponent<NetworkView>().RPC("Ping", RPCMode.Server);
            }
            if (now >= nextCrate)
            {
                Network.Instantiate(crate, new Vector3(0f, 0f, 0f), new Quaternion(0f, 0f, 0f, 1f), 0);
                nextCrate = now + 1f;
            }
        }

        void OnDisconnectedFromServer(NetworkDisconnection info)
        {
            nextConnect = Time.realtimeSinceStartup + 0.3f;
        }
    }
}
