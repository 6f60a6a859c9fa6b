#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionRecorder.h"

extern char** environ;

namespace
{
int RunCommand(std::vector<std::string> arguments, pid_t* background)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    if (background != nullptr)
    {
        *background = pid;
        return 0;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int FreeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

bool Accepts(int port)
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return connected;
}

// An HTTPS server on the loopback interface with a certificate no authority signed.
TEST(ServerTrust, ASelfSignedServerIsRefusedWithAnErrorAndNoBody)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tamso-trust-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string key = (folder / "key.pem").string();
    const std::string certificate = (folder / "cert.pem").string();
    ASSERT_EQ(RunCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                          certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                         nullptr),
              0)
        << "the openssl command makes the test certificate";
    const int port = FreeLoopbackPort();
    pid_t server = 0;
    ASSERT_EQ(RunCommand({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert", certificate,
                          "-key", key, "-www", "-quiet"},
                         &server),
              0);
    for (int attempt = 0; attempt < 100 && !Accepts(port); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    RunLoop loop(kRunLoopRealTime);
    ConnectionService service(loop);
    ConnectionRecorder recorder;
    URLRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/";
    URLConnection connection(service, request, recorder);
    TurnUntil(loop, [&] { return recorder.ended; });
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::filesystem::remove_all(folder);

    EXPECT_EQ(recorder.trace, "E");
    EXPECT_EQ(recorder.error, "The certificate for this server is invalid.");
    EXPECT_TRUE(recorder.body.empty());
}
}
