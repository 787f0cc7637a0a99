#ifndef RINKDUEL_SOSOCKET_H
#define RINKDUEL_SOSOCKET_H

// A UDP socket bound to a local port, carrying one record per datagram.
//
// The receive buffer is allocated once and reused: what get() returns is
// valid only until the next get().  At most bufferSize bytes of a
// datagram are taken; the rest of a longer one is lost.

#include <cstdint>
#include <netinet/in.h>

class SoSocket {
  public:
    // Creates the socket, switches it to non-blocking mode if asked, and
    // binds it to port on every local interface (port 0: any free port).
    // A failed bind ends the process with status 1; a socket that cannot
    // be created leaves fd at -1 for the caller to test.
    SoSocket(int port, int nonBlocking, int bufferSize);
    ~SoSocket();

    SoSocket(const SoSocket&) = delete;
    SoSocket& operator=(const SoSocket&) = delete;

    // Sends length bytes as one datagram; false if the system refused.
    bool send(const void* data, int length, const sockaddr_in* to);

    // Receives one datagram into the buffer and its sender into from.
    // Null when nothing was received (nothing waiting on a non-blocking
    // socket, an error, or an empty datagram).  length, when given, is set
    // to the number of bytes taken.
    const unsigned char* get(sockaddr_in* from, int* length = nullptr);

    // Fills out with the first address of host and port; false, with out
    // untouched and a message on standard error, if the name is unknown.
    static bool getAddress(const char* host, int port, sockaddr_in* out);

    // The IPv4 address of host (INADDR_ANY, INADDR_LOOPBACK or another
    // number in host byte order) and port.
    static sockaddr_in ipv4Address(uint32_t host, int port);

    // The game port: the number in PUCK_SOCKET_PORT, or 7777.  The
    // server binds it, a player's program binds the next port.  A value
    // that is not a port number from 1 to 65534 is reported and the
    // default taken.
    static int gamePort();
    static const int defaultGamePort = 7777;

    // The port the socket is bound to, host byte order; 0 if unknown.
    int getLocalPort() const;

    int getFd() const { return fd; }
    int getBufferSize() const { return bufferSize; }

  private:
    int fd;
    unsigned char* buffer;
    int bufferSize;
};

#endif
