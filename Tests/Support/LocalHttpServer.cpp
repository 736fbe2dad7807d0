#include "Tests/Support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace
{
// How long blocking steps wait before they look at the stop flag again.
const int kPollMilliseconds = 20;

bool WaitReadable(int socket, const std::atomic<bool>& isStopping)
{
    pollfd entry{socket, POLLIN, 0};
    while (!isStopping)
        if (poll(&entry, 1, kPollMilliseconds) > 0)
            return true;
    return false;
}

void SendAll(int socket, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        ssize_t count = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<size_t>(count);
    }
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Request line and headers; false when the client sent no complete head.
bool ParseHead(const std::string& head, LocalHttpServer::Request& request)
{
    size_t lineEnd = head.find("\r\n");
    size_t firstSpace = head.find(' ');
    size_t secondSpace = head.find(' ', firstSpace + 1);
    if (lineEnd == std::string::npos || secondSpace == std::string::npos || secondSpace > lineEnd)
        return false;
    request.method = head.substr(0, firstSpace);
    request.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    for (size_t start = lineEnd + 2; start < head.size();)
    {
        size_t end = head.find("\r\n", start);
        std::string line = head.substr(start, end - start);
        size_t colon = line.find(':');
        size_t valueStart = colon == std::string::npos ? colon : line.find_first_not_of(' ', colon + 1);
        if (colon != std::string::npos)
            request.headers[Lower(line.substr(0, colon))] =
                valueStart == std::string::npos ? "" : line.substr(valueStart);
        start = end == std::string::npos ? head.size() : end + 2;
    }
    return true;
}

const char* ReasonOf(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}
} // namespace

LocalHttpServer::LocalHttpServer()
{
    m_Listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(m_Listener, 16) == 0 &&
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_Port = ntohs(address.sin_port);
    m_Acceptor = std::thread([this] { AcceptConnections(); });
}

LocalHttpServer::~LocalHttpServer()
{
    m_IsStopping = true;
    m_Changed.notify_all();
    m_Acceptor.join();
    for (std::thread& connection : m_Connections)
        connection.join();
    close(m_Listener);
}

std::string LocalHttpServer::GetURL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LocalHttpServer::Route(const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Routes[path] = std::move(handler);
}

void LocalHttpServer::Answer(const std::string& path, const Response& response)
{
    Route(path, [response](const Request&) { return response; });
}

std::vector<LocalHttpServer::Request> LocalHttpServer::TakeRequests()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return std::move(m_Requests);
}

bool LocalHttpServer::WaitForRequests(size_t count)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_Requests.size() >= count; });
}

void LocalHttpServer::ReleaseHeldBack()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_IsReleased = true;
    m_Changed.notify_all();
}

bool LocalHttpServer::WaitForAbandonedAnswer()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_AbandonedCount > 0; });
}

void LocalHttpServer::AcceptConnections()
{
    while (WaitReadable(m_Listener, m_IsStopping))
    {
        int connection = accept(m_Listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Connections.emplace_back([this, connection] { Serve(connection); });
    }
}

void LocalHttpServer::Serve(int socket)
{
    std::string received;
    char buffer[4096];
    Request request;
    size_t headEnd = std::string::npos;
    size_t bodyLength = 0;
    while (WaitReadable(socket, m_IsStopping))
    {
        ssize_t count = recv(socket, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        received.append(buffer, static_cast<size_t>(count));
        if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos)
        {
            if (!ParseHead(received.substr(0, headEnd + 2), request))
                break;
            auto length = request.headers.find("content-length");
            bodyLength = length == request.headers.end() ? 0 : std::strtoul(length->second.c_str(), nullptr, 10);
        }
        if (headEnd != std::string::npos && received.size() >= headEnd + 4 + bodyLength)
        {
            request.body = received.substr(headEnd + 4, bodyLength);
            Response response = Respond(request);
            std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonOf(response.status) + "\r\n";
            for (const auto& [name, value] : response.headers)
                head += name + ": " + value + "\r\n";
            if (response.hasLength)
                head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
            head += "Connection: close\r\n\r\n";
            size_t sentAtOnce = response.body.size() - std::min(response.heldBack, response.body.size());
            SendAll(socket, head + response.body.substr(0, sentAtOnce));
            if (response.heldBack == 0 || WaitForRelease(socket))
                SendAll(socket, response.body.substr(sentAtOnce));
            break;
        }
    }
    shutdown(socket, SHUT_WR);
    close(socket);
}

LocalHttpServer::Response LocalHttpServer::Respond(const Request& request)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(request);
        m_Changed.notify_all();
        auto route = m_Routes.find(request.path);
        if (route != m_Routes.end())
            handler = route->second;
    }
    if (!handler)
    {
        Response missing;
        missing.status = 404;
        missing.body = "not found";
        return missing;
    }
    return handler(request);
}

// False when the client closed the connection first.
bool LocalHttpServer::WaitForRelease(int socket)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_IsReleased && !m_IsStopping)
    {
        m_Changed.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds));
        char byte;
        if (recv(socket, &byte, 1, MSG_DONTWAIT) == 0)
        {
            ++m_AbandonedCount;
            m_Changed.notify_all();
            return false;
        }
    }
    return m_IsReleased;
}

std::string BasicAuthorization(const std::string& user, const std::string& password)
{
    const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string text = user + ":" + password;
    std::string encoded;
    for (size_t i = 0; i < text.size(); i += 3)
    {
        unsigned value = static_cast<unsigned char>(text[i]) << 16;
        if (i + 1 < text.size())
            value |= static_cast<unsigned char>(text[i + 1]) << 8;
        if (i + 2 < text.size())
            value |= static_cast<unsigned char>(text[i + 2]);
        encoded += kDigits[(value >> 18) & 63];
        encoded += kDigits[(value >> 12) & 63];
        encoded += i + 1 < text.size() ? kDigits[(value >> 6) & 63] : '=';
        encoded += i + 2 < text.size() ? kDigits[value & 63] : '=';
    }
    return "Basic " + encoded;
}
