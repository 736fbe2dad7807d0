// oxbel-netpeer: runs the engine's network manager as a server or a client, or the services a networked game
// uses, on this machine, and prints connections as they come and go. Start the services and a server in one
// terminal each, and clients in others:
//   oxbel-netpeer services   the relay proxy (10746), NAT facilitator (50005), connection tester (10737) and
//                            master server (23466)
//   oxbel-netpeer server [--port 25000] [--password TEXT] [--proxy PORT] [--register NAME] [--bind ADDRESS]
//   oxbel-netpeer client [--host 127.0.0.1] [--port 25000] [--password TEXT] [--proxy PORT] [--list] [--bind ADDRESS]
//   oxbel-netpeer demo       a server and two clients in one process; exit status 0 when all went as expected
// --proxy makes the peer go through the relay proxy on that port of this machine; --register lists the server
// with the master server under NAME, --list prints the servers it lists (--master: where the master server is).
// Every link of a peer comes from --bind. Every mode takes --seconds N; without it peers run until interrupted.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "Platform/NetKit/LocalConnectionTester.h"
#include "Platform/NetKit/LocalFacilitator.h"
#include "Platform/NetKit/LocalMasterServer.h"
#include "Platform/NetKit/LocalRelayProxy.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Tools/Common/ToolCommandLine.h"
#include "Tools/NetPeer/LoopbackPeer.h"

namespace
{
volatile std::sig_atomic_t gInterrupted = 0;

struct Options
{
    std::string mode;
    std::string host = "127.0.0.1";
    std::string bind = "127.0.0.1";
    std::string password;
    std::string registerName;
    NetAddress masterServer;
    bool list = false;
    int port = -1;
    int proxyPort = 0;
    double seconds = 0; // 0: until interrupted
};

// Fills options from the command line; false when it is wrong (the fault told).
bool ReadOptions(ToolCommandLine& commandLine, Options& options)
{
    if (commandLine.GetOperands().size() != 1)
        return commandLine.Fail("expected one mode: services, server, client or demo"), false;
    options.mode = commandLine.GetOperands()[0];
    if (options.mode != "services" && options.mode != "server" && options.mode != "client" && options.mode != "demo")
        return commandLine.Fail("unknown mode '" + options.mode + "'"), false;
    options.host = commandLine.Get("--host", options.host);
    options.bind = commandLine.Get("--bind", options.bind);
    options.password = commandLine.Get("--password");
    options.registerName = commandLine.Get("--register");
    options.list = commandLine.Has("--list");
    std::string masterServer = commandLine.Get("--master", MasterServerInterface::kDefaultHost);
    if (!ResolveNetAddress(masterServer, MasterServerInterface::kDefaultPort, options.masterServer))
        return commandLine.Fail("cannot resolve the master server's address '" + masterServer + "'"), false;
    return commandLine.ReadInteger("--port", 0, 65535, options.port) &&
           commandLine.ReadInteger("--proxy", 0, 65535, options.proxyPort) &&
           commandLine.ReadNumber("--seconds", 0, 1e9, options.seconds);
}

const char kGameType[] = "oxbel-demo";

// Calls frame every 10 ms until it answers false, the time is up or the user interrupts.
void RunFrames(double seconds, const std::function<bool()>& frame)
{
    auto start = std::chrono::steady_clock::now();
    while (!gInterrupted && frame())
    {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 0 && elapsed >= seconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void UseProxy(NetworkManager& manager, int proxyPort)
{
    if (proxyPort <= 0)
        return;
    manager.SetUseProxy(true);
    manager.SetProxyAddress(NetAddress::Loopback(static_cast<uint16_t>(proxyPort)));
}

int RunServer(const Options& options)
{
    LoopbackPeer server("server");
    server.Manager().SetIncomingPassword(options.password);
    UseProxy(server.Manager(), options.proxyPort);
    if (server.Manager().InitializeServer(32, options.port < 0 ? 25000 : options.port, options.bind) != 0)
        return 1;
    if (!options.registerName.empty())
        server.MasterServer(options.masterServer).RegisterHost(kGameType, options.registerName, "");
    RunFrames(options.seconds,
              [&]
              {
                  server.Update();
                  return true;
              });
    return 0;
}

int RunClient(const Options& options)
{
    LoopbackPeer client("client");
    UseProxy(client.Manager(), options.proxyPort);
    if (options.list)
    {
        MasterServerInterface& masterServer = client.MasterServer(options.masterServer);
        masterServer.SetQueryBindHost(options.bind);
        masterServer.QueryHostList(kGameType);
    }
    if (!client.Manager().GetPeer().Startup(4, 5, 0, options.bind) ||
        client.Manager().Connect(options.host, options.port < 0 ? 25000 : options.port, options.password) != 0)
        return 1;
    bool wasConnected = false;
    RunFrames(options.seconds,
              [&]
              {
                  client.Update();
                  wasConnected = wasConnected || client.Manager().IsClient();
                  return !wasConnected || client.Manager().IsClient();
              });
    return wasConnected ? 0 : 1;
}

int RunServices(const Options& options)
{
    LocalRelayProxy proxy;
    LocalFacilitator facilitator;
    LocalConnectionTester tester;
    LocalMasterServer masterServer;
    if (!proxy.Start(NetworkManager::kDefaultProxyPort, options.bind) ||
        !facilitator.Start(NetworkManager::kDefaultFacilitatorPort, options.bind) ||
        !tester.Start(NetworkManager::kDefaultTesterPort, options.bind) ||
        !masterServer.Start(MasterServerInterface::kDefaultPort, options.bind))
    {
        fprintf(stderr, "oxbel-netpeer: cannot open the services' ports (another copy running?)\n");
        return 1;
    }
    tester.ConnectToFacilitator(NetAddress::Loopback(facilitator.GetPort()));
    masterServer.SetReport(
        [](const std::string& line)
        {
            printf("services: %s\n", line.c_str());
            fflush(stdout);
        });
    printf("services: relay proxy on port %u, facilitator on %u, connection tester on %u, master server on %u\n",
           proxy.GetPort(), facilitator.GetPort(), tester.GetPort(), masterServer.GetPort());
    fflush(stdout);
    RunFrames(options.seconds,
              [&]
              {
                  proxy.Update();
                  facilitator.Update();
                  tester.Update();
                  masterServer.Update();
                  return true;
              });
    return 0;
}

// Runs the peers' frames until done answers true; false after ten seconds.
bool Step(const char* what, std::initializer_list<LoopbackPeer*> peers, const std::function<bool()>& done)
{
    bool reached = false;
    RunFrames(10,
              [&]
              {
                  for (LoopbackPeer* peer : peers)
                      peer->Update();
                  reached = done();
                  return !reached;
              });
    if (!reached)
        fprintf(stderr, "demo: %s did not happen\n", what);
    return reached;
}

int RunDemo()
{
    LoopbackPeer server("server"), first("client 1"), second("client 2");
    if (server.Manager().InitializeServer(4, 0, "127.0.0.1") != 0)
        return 1;
    int port = server.Manager().GetPeer().GetListeningPort();
    for (LoopbackPeer* client : {&first, &second})
        if (!client->Manager().GetPeer().Startup(4, 5, 0, "127.0.0.1") ||
            client->Manager().Connect("127.0.0.1", port, "") != 0)
            return 1;
    NetworkManager& host = server.Manager();
    bool ok = Step("connecting both clients", {&server, &first, &second},
                   [&] { return first.Manager().IsClient() && second.Manager().IsClient(); });
    if (ok)
    {
        first.Manager().Disconnect(200, true);
        ok = Step("client 1 leaving", {&server, &first, &second}, [&] { return host.GetPlayers().size() == 1; });
    }
    if (ok)
    {
        host.Disconnect(200, true);
        ok = Step("client 2 seeing the server go", {&server, &second}, [&] { return !second.Manager().IsClient(); });
    }
    printf("demo: %s\n", ok ? "done" : "failed");
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(
        {"oxbel-netpeer",
         {"services|server|client|demo [OPTION]..."},
         "Runs the engine's network manager as a server or a client, or the services a networked game uses, on this\n"
         "machine, and prints connections as they come and go. services: the relay proxy (10746), NAT facilitator\n"
         "(50005), connection tester (10737) and master server (23466); demo: a server and two clients in one\n"
         "process, exit status 0 when all went as expected. Without --seconds peers run until interrupted.\n",
         {{"--host", "ADDRESS", "the server a client connects to (default 127.0.0.1)"},
          {"--port", "N", "the server's port (default 25000)"},
          {"--password", "TEXT", "the password a server asks for and a client gives"},
          {"--proxy", "PORT", "go through the relay proxy on that port of this machine"},
          {"--register", "NAME", "list the server with the master server under NAME"},
          {"--list", nullptr, "print the servers the master server lists (client)"},
          {"--master", "ADDRESS", "the master server's address, on port 23466 (default 127.0.0.1)"},
          {"--bind", "ADDRESS", "the address every peer and service uses (default 127.0.0.1)"},
          {"--seconds", "N", "stop after N seconds"}}});
    Options options;
    if (!commandLine.Parse(argc, argv) || !ReadOptions(commandLine, options))
        return commandLine.GetExitStatus();
    signal(SIGINT, [](int) { gInterrupted = 1; });
    signal(SIGTERM, [](int) { gInterrupted = 1; });
    InitializeToolEngine();
    if (options.mode == "server")
        return RunServer(options);
    if (options.mode == "client")
        return RunClient(options);
    if (options.mode == "services")
        return RunServices(options);
    return RunDemo();
}
