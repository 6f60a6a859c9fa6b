using System;
using System.Threading;
using TamsoEngine;

// Starts as the server or as a client by the environment (TAMSO_NETWORK_ROLE, and the server's
// port in TAMSO_NETWORK_PORT for a client) and plays its part: the server moves the ball, greets
// through a buffered call, instantiates a crate once two clients reported, destroys it and says
// goodbye; a client reports to the server, logs the ball's positions, the greeting, the crate's
// arrival and departure, and quits on the goodbye.
//
// As a gate ("gate-server", "gate-client") it only joins: the server takes the password of
// TAMSO_NETWORK_PASSWORD, turns security on with TAMSO_NETWORK_SECURE=1, registers with the relay
// proxy at TAMSO_NETWORK_PROXY_PORT when given and quits once the file TAMSO_NETWORK_QUIT_FILE
// exists; a client connects with the password, through the proxy when its port is given, and quits
// once it joined or was refused. Every line a peer logs starts with "net: ".
public class Peer : MonoBehaviour
{
    public GameObject crate;

    bool server;
    int reports;
    int framesAfterBye = -1;
    int moves;
    GameObject made;
    int framesWithCrate;
    bool crateSeen;
    bool crateGone;
    float lastBallX = -1.0F;

    static void Say(string text)
    {
        print("net: " + text);
    }

    bool gate;
    string quitFile;
    int framesToQuit = -1;

    static string Setting(string name)
    {
        return Environment.GetEnvironmentVariable("TAMSO_NETWORK_" + name);
    }

    static void UseProxyOfSettings()
    {
        string proxyPort = Setting("PROXY_PORT");
        if (string.IsNullOrEmpty(proxyPort))
            return;
        Network.proxyIP = "127.0.0.1";
        Network.proxyPort = int.Parse(proxyPort);
        Network.useProxy = true;
    }

    void StartGate(string role)
    {
        gate = true;
        server = role == "gate-server";
        string password = Setting("PASSWORD") ?? "";
        UseProxyOfSettings();
        if (server)
        {
            quitFile = Setting("QUIT_FILE");
            Network.incomingPassword = password;
            if (Setting("SECURE") == "1")
                Network.InitializeSecurity();
            NetworkConnectionError error = Network.InitializeServer(8, 0, false);
            Say("gate started " + error + " port " + Network.player.port);
            if (!Network.useProxy)
                Say("gate ready");
            return;
        }
        Say("gate connecting " + Network.Connect("127.0.0.1", int.Parse(Setting("PORT")), password));
    }

    void UpdateGate()
    {
        if (quitFile != null && framesToQuit < 0 && System.IO.File.Exists(quitFile))
            framesToQuit = 1;
        if (framesToQuit > 0 && --framesToQuit == 0)
        {
            Say(server ? "gate done" : "gate bye");
            Application.Quit();
        }
    }

    void OnServerInitialized(NetworkPlayer player)
    {
        if (gate && Network.useProxy)
            Say("gate ready relay " + player);
    }

    void OnFailedToConnect(NetworkConnectionError error)
    {
        Say("refused " + (int)error);
        framesToQuit = 20;
    }

    void Start()
    {
        string role = Environment.GetEnvironmentVariable("TAMSO_NETWORK_ROLE");
        if (role == "gate-server" || role == "gate-client")
        {
            StartGate(role);
            return;
        }
        server = role == "server";
        if (server)
        {
            NetworkConnectionError error = Network.InitializeServer(4, 0, false);
            Say("server started " + error + " port " + Network.player.port);
            return;
        }
        int port = int.Parse(Environment.GetEnvironmentVariable("TAMSO_NETWORK_PORT"));
        Say("client connecting " + Network.Connect("127.0.0.1", port));
    }

    void Update()
    {
        // The peers run headless frame after frame: a short sleep keeps three of them from spinning.
        Thread.Sleep(2);
        if (gate)
            UpdateGate();
        else if (server)
            UpdateServer();
        else
            UpdateClient();
    }

    void UpdateServer()
    {
        GameObject ball = GameObject.Find("Ball");
        if (Network.connections.Length > 0 && ball != null)
        {
            ++moves;
            ball.transform.position = new Vector3((moves / 10) * 1.0F, 0.0F, 0.0F);
        }
        if (made != null && ++framesWithCrate == 200)
        {
            Network.Destroy(made);
            Say("crate destroyed");
            networkView.RPC("Bye", RPCMode.Others);
            framesAfterBye = 0;
        }
        if (framesAfterBye >= 0 && ++framesAfterBye == 200)
        {
            Say("server done");
            Application.Quit();
        }
    }

    void UpdateClient()
    {
        GameObject ball = GameObject.Find("Ball");
        if (ball != null && ball.transform.position.x != lastBallX)
        {
            lastBallX = ball.transform.position.x;
            Say("ball at " + lastBallX);
        }
        GameObject clone = GameObject.Find("Crate(Clone)");
        if (clone != null && !crateSeen)
        {
            crateSeen = true;
            Say("crate appeared");
        }
        if (clone == null && crateSeen && !crateGone)
        {
            crateGone = true;
            Say("crate gone");
        }
        if (framesAfterBye >= 0 && ++framesAfterBye == 20)
            Application.Quit();
    }

    void OnPlayerConnected(NetworkPlayer player)
    {
        Say("player connected " + player);
        if (gate)
            return;
        if (Network.connections.Length == 1)
            networkView.RPC("Hello", RPCMode.AllBuffered, "greeting");
    }

    void OnConnectedToServer()
    {
        Say("connected as " + Network.player);
        if (gate)
        {
            framesToQuit = 20;
            return;
        }
        networkView.RPC("Report", RPCMode.Server, 7);
    }

    [RPC]
    void Hello(string text)
    {
        Say("hello " + text);
    }

    [RPC]
    void Report(int value, NetworkMessageInfo info)
    {
        ++reports;
        Say("report " + value + " from " + info.sender);
        if (reports == 2)
            made = (GameObject)Network.Instantiate(crate, new Vector3(0, 1, 0), Quaternion.Identity, 0);
    }

    // The destruction that came with the goodbye takes effect at the frame's end: the client looks
    // a few frames more before it quits.
    [RPC]
    void Bye()
    {
        Say("bye");
        framesAfterBye = 0;
    }
}
