/*
 * Keeps the state behind the scripts' probe calls in file-level variables and function-local
 * statics, so one process holds one log capture, one pause request and at most one client player.
 * Script calls only record a pause request; BeforeSendersCaseFrame carries it out between frames,
 * so the player's state does not change in the middle of a message.
 */
#include "SendersProbeBodies.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "EndToEnd/PlayerProcess.h"
#include "LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Loading/Services/PlayerState.h"
#include "Runtime/Shaders/Material.h"
#include "Support/NextPointer.h"

namespace
{
// Frames before which the player pauses (2) and resumes (1).
int s_PauseSteps = 0;
// Starts at -1 because the count goes up before a frame: the first call makes it 0, when none has
// finished.
int s_FinishedFrames = -1;

// The client player process and the folder of its preferences and output (made apart from the
// engine's current folder, which the player in this process keeps).
struct NetworkClient
{
    std::string folder;
    PlayerProcess::StartedPlayer player;
};

std::optional<NetworkClient>& Client()
{
    static std::optional<NetworkClient> s_Client;
    return s_Client;
}

LogCapture& Capture()
{
    static LogCapture s_Capture;
    return s_Capture;
}
}

std::string SendersCasesLogText()
{
    return Capture().Text();
}

void ClearSendersCasesLog()
{
    Capture().Clear();
}

int SendersCasesLogCount(std::string_view text)
{
    return Capture().Count(std::string(text));
}

Tamso::Material* NewSendersCaseMaterial(std::string_view name)
{
    Tamso::Material* const material =
        Tamso::Material::CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    // A string_view need not end in a null, so the name is copied before c_str().
    material->SetName(std::string(name).c_str());
    return material;
}

int SendersCaseFrameDrawCalls()
{
    return IsGfxDeviceAvailable() ? GetGfxDevice().GetFrameStats().counters.drawCalls : 0;
}

int SendersCaseFinishedFrames()
{
    return s_FinishedFrames;
}

void PauseAndResumeSendersCasePlayer()
{
    s_PauseSteps = 2;
}

void BeforeSendersCaseFrame()
{
    ++s_FinishedFrames;
    // A request of 2 drops to 1 and pauses, then to 0 on the next call and resumes: the pause
    // spans one frame.
    if (s_PauseSteps > 0)
        SetPlayerPause(--s_PauseSteps == 1 ? kPlayerPausedInBackground : kPlayerRunning);
    TestSupport::ApplyNextPointer();
}

int FreeSendersCaseUdpPort()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0)
        return 0;
    // The port stays zero, which makes bind pick a free one; getsockname then reads it back. Any
    // failure returns 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socket);
    return port;
}

void StartSendersCaseNetworkClient(int port)
{
    // A running client is kept, even when another port is asked for.
    if (Client().has_value())
        return;
    NetworkClient& client = Client().emplace();
    // mkdtemp writes the folder's final name over the X's, so it needs a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tamso-senders-XXXXXX").string();
    client.folder = mkdtemp(pattern.data());
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_ENGINE_SENDERS_APP;
    def.home = client.folder;
    def.frames = 100000000;
    def.environment = {"TAMSO_SENDERS_SERVER_PORT=" + std::to_string(port)};
    client.player = PlayerProcess::Start(def, client.folder + "/client.txt");
}

void StopSendersCaseNetworkClient()
{
    if (!Client().has_value())
        return;
    const pid_t pid = Client()->player.pid;
    // kill with 0 or a negative pid would signal whole process groups.
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        int status = 0;
        // Reaps the client and waits for its end before its folder is removed.
        waitpid(pid, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(Client()->folder, ignored);
    Client().reset();
}
