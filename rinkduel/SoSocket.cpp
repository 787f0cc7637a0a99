/*
 * Sends and receives IPv4 datagrams on one bound UDP socket. The constructor leaves fd at -1 if
 * the socket cannot be opened, after which send(), get() and getLocalPort() report failure by
 * their return values without calling the system. Callers give and get ports in host byte order;
 * the swapping is done here, except inside the sockaddr_in records, which hold network order.
 */
#include "SoSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

// Each unit of the buffer size reserves a word of buffer.
static const int bytesPerBufferUnit = 4;

SoSocket::SoSocket(int port, int nonBlocking, int bufferSize)
    : fd(-1), buffer(nullptr), bufferSize(bufferSize > 0 ? bufferSize : 1)
{
    buffer = new unsigned char[size_t(this->bufferSize) * bytesPerBufferUnit];

    fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        fd = -1;
        return;
    }
    if (nonBlocking) {
        int flags = fcntl(fd, F_GETFL, 0);
        if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
            std::perror("Could not make socket non-blocking!");
    }

    sockaddr_in name = ipv4Address(INADDR_ANY, port);
    // Port 0 lets the system pick a free port, which getLocalPort() reads back. A failed bind ends
    // the whole process, unlike a failed socket().
    if (::bind(fd, reinterpret_cast<sockaddr*>(&name), sizeof(name)) < 0) {
        std::perror("Could not bind socket name");
        std::exit(1);
    }
}

sockaddr_in
SoSocket::ipv4Address(uint32_t host, int port)
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(host);
    a.sin_port = htons(static_cast<unsigned short>(port));
    return a;
}

SoSocket::~SoSocket()
{
    delete[] buffer;
    if (fd != -1)
        ::close(fd);
    fd = -1;
}

bool
SoSocket::send(const void* data, int length, const sockaddr_in* to)
{
    if (fd == -1 || to == nullptr || length < 0)
        return false;
    ssize_t n = ::sendto(fd, data, size_t(length), 0,
                         reinterpret_cast<const sockaddr*>(to), sizeof(*to));
    return n == length;
}

const unsigned char*
SoSocket::get(sockaddr_in* from, int* length)
{
    if (length)
        *length = 0;
    if (fd == -1)
        return nullptr;
    sockaddr_in sender;
    socklen_t senderLength = sizeof(sender);
    std::memset(&sender, 0, sizeof(sender));
    ssize_t n;
    do {
        // Takes at most bufferSize bytes; the rest of a longer datagram is lost. A call
        // interrupted by a signal is repeated.
        n = ::recvfrom(fd, buffer, size_t(bufferSize), 0,
                       reinterpret_cast<sockaddr*>(&sender), &senderLength);
    } while (n < 0 && errno == EINTR);
    // An error, an empty datagram and, on a non-blocking socket, nothing waiting all look the same
    // to the caller: null with length 0.
    if (n <= 0)
        return nullptr;
    if (from)
        *from = sender;
    if (length)
        *length = int(n);
    // Points into the socket's own buffer, so the bytes last only until the next get() or the
    // destructor.
    return buffer;
}

bool
SoSocket::getAddress(const char* host, int port, sockaddr_in* out)
{
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    // Restricting the results to IPv4 is what lets the first one be copied into a sockaddr_in
    // below.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (host == nullptr || getaddrinfo(host, nullptr, &hints, &found) != 0 ||
        found == nullptr) {
        std::fprintf(stderr, "SoSocket::getAddress(), gethostbyname failed on %s\n",
                     host ? host : "(null)");
        return false;
    }
    sockaddr_in address;
    std::memcpy(&address, found->ai_addr, sizeof(address));
    freeaddrinfo(found);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<unsigned short>(port));
    *out = address;
    return true;
}

int
SoSocket::getLocalPort() const
{
    if (fd == -1)
        return 0;
    sockaddr_in name;
    socklen_t length = sizeof(name);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&name), &length) < 0)
        return 0;
    return ntohs(name.sin_port);
}

int
SoSocket::gamePort()
{
    const char* text = std::getenv("PUCK_SOCKET_PORT");
    if (text == nullptr)
        return defaultGamePort;
    char* end = nullptr;
    // strtol() reports overflow through errno, which must be cleared first to tell it from an
    // older error. The end pointer catches the rest: text without digits leaves it at the start,
    // and "80x" leaves it at the x, so both fall back to the default.
    errno = 0;
    long port = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || port < 1 || port > 65534) {
        std::fprintf(stderr,
                     "PUCK_SOCKET_PORT \"%s\" is not a port number from 1 to 65534; "
                     "using %d\n",
                     text, defaultGamePort);
        return defaultGamePort;
    }
    return int(port);
}
