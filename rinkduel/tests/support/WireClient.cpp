/*
 * Speaks the game's protocol as a player would, knowing the records only as bytes. Packer appends
 * big-endian words and fixed-width text, and Datagram reads them back by offset. WireClient sends
 * such records to the server's port on loopback; poll() moves arrivals into the inbox, which
 * waitFor() consumes and types() and count() only look at. Deadlines run on the steady clock,
 * while timeOfDay() gives wall-clock time for stamps in records.
 */
#include "WireClient.h"
#include "SoSocket.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// The highest byte comes first, so 00 00 01 02 reads as 258. A word that doesn't fit in the
// datagram reads as 0, so a test with a short record fails on the value and not on a bad access.
static uint32_t
readWord(const std::vector<unsigned char>& b, int offset)
{
    if (offset < 0 || size_t(offset) + 4 > b.size())
        return 0;
    return (uint32_t(b[offset]) << 24) | (uint32_t(b[offset + 1]) << 16) |
           (uint32_t(b[offset + 2]) << 8) | uint32_t(b[offset + 3]);
}

int32_t
Datagram::int32(int offset) const
{
    return int32_t(readWord(bytes, offset));
}

float
Datagram::float32(int offset) const
{
    uint32_t u = readWord(bytes, offset);
    float f;
    // Copies the bits as they are; a cast would convert the number instead.
    std::memcpy(&f, &u, 4);
    return f;
}

double
Datagram::time(int offset) const
{
    // A time is two words, whole seconds and then microseconds: 5 and 250000 give 5.25.
    return double(int32(offset)) + double(int32(offset + 4)) / 1e6;
}

std::string
Datagram::text(int offset, int width) const
{
    std::string s;
    // Ends at the first zero byte, the field's width or the end of the datagram, whichever comes
    // first.
    for (int i = offset; i < offset + width && size_t(i) < bytes.size() && bytes[i]; i++)
        s += char(bytes[i]);
    return s;
}

Packer&
Packer::int32(int32_t v)
{
    uint32_t u = uint32_t(v);
    // Each push keeps only the low byte of the shifted value.
    bytes.push_back(u >> 24);
    bytes.push_back(u >> 16);
    bytes.push_back(u >> 8);
    bytes.push_back(u);
    return *this;
}

Packer&
Packer::float32(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return int32(int32_t(u));
}

Packer&
Packer::time(double seconds)
{
    double s = std::floor(seconds);
    long us = std::lround((seconds - s) * 1e6);
    // Rounding can reach a full second: 2.9999997 gives 2 and 1000000, which is carried over to 3
    // and 0. The microseconds thus stay below a million.
    if (us >= 1000000) {
        s += 1;
        us -= 1000000;
    }
    return int32(int32_t(s)).int32(int32_t(us));
}

Packer&
Packer::text(const std::string& s, int width)
{
    // Short text is filled up with zeros; text as long as the field or longer is cut and has no
    // closing zero.
    for (int i = 0; i < width; i++)
        bytes.push_back(i < int(s.size()) ? (unsigned char)s[i] : 0);
    return *this;
}

Packer&
Packer::reserved(int32_t v)
{
    uint32_t u = uint32_t(v);
    // Overwrites bytes 4 to 7, the word after the type, in place; the record doesn't grow.
    for (int i = 0; i < 4; i++)
        bytes[4 + i] = (unsigned char)(u >> (24 - 8 * i));
    return *this;
}

double
steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double
timeOfDay()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

WireClient::WireClient(int serverPort) : serverPort(serverPort)
{
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = SoSocket::ipv4Address(INADDR_LOOPBACK, 0);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    // The system chose the port at bind time, so it has to be asked for it.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    localPort = ntohs(a.sin_port);
    // poll() runs this before it reads. The 2 ms sleep keeps the waiting loops from spinning.
    pump = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
}

WireClient::~WireClient()
{
    if (fd >= 0)
        close(fd);
}

void
WireClient::send(const std::vector<unsigned char>& bytes)
{
    sockaddr_in to = SoSocket::ipv4Address(INADDR_LOOPBACK, serverPort);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

void
WireClient::poll()
{
    pump();
    unsigned char buffer[4096];
    for (;;) {
        ssize_t n = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        // A negative result means that nothing more waits. Zero is an empty datagram, which goes
        // into the inbox like the others.
        if (n < 0)
            break;
        Datagram d;
        d.bytes.assign(buffer, buffer + n);
        d.receivedAt = steadySeconds();
        inbox.push_back(d);
    }
}

bool
WireClient::waitFor(int type, double seconds, Datagram* found)
{
    double end = steadySeconds() + seconds;
    size_t checked = 0;
    for (;;) {
        // poll() only appends, so entries already checked needn't be looked at again.
        for (; checked < inbox.size(); checked++)
            if (inbox[checked].type() == type) {
                if (found)
                    *found = inbox[checked];
                // Removes the match and what came before it; later datagrams stay for the next
                // call. The copy to found must come first.
                inbox.erase(inbox.begin(), inbox.begin() + checked + 1);
                return true;
            }
        // Checked after the inbox, so a datagram that is already there is found even with a wait
        // of zero.
        if (steadySeconds() > end)
            return false;
        poll();
    }
}

void
WireClient::collect(double seconds)
{
    double end = steadySeconds() + seconds;
    while (steadySeconds() < end)
        poll();
}

std::vector<int>
WireClient::types() const
{
    std::vector<int> t;
    for (const Datagram& d : inbox)
        t.push_back(d.type());
    return t;
}

int
WireClient::count(int type) const
{
    int n = 0;
    for (const Datagram& d : inbox)
        n += d.type() == type;
    return n;
}

void
WireClient::join(const std::string& name)
{
    send(Packer(1).text(name, 52));
}

void
WireClient::shoot(int id, float x, float y, float dx, float dy, double time)
{
    // The id follows the four floats here, while in the gun record it comes first.
    send(Packer(4).float32(x).float32(y).float32(dx).float32(dy).int32(id).time(time));
}

void
WireClient::leave(int id)
{
    send(Packer(7).int32(id));
}

void
WireClient::newGame(int id)
{
    send(Packer(12).int32(id));
}

void
WireClient::level(int level)
{
    send(Packer(18).int32(level));
}

void
WireClient::gun(int id, float x, float y, float z, float angle)
{
    send(Packer(16).int32(id).float32(x).float32(y).float32(z).float32(angle));
}

int
freeUdpPort()
{
    // Two adjacent free ports, so that a player's program could bind the
    // one after the game port as well.
    for (int attempt = 0; attempt < 50; attempt++) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = SoSocket::ipv4Address(INADDR_ANY, 0);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        socklen_t n = sizeof(a);
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        int port = ntohs(a.sin_port);
        int t = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in b = a;
        b.sin_port = htons(uint16_t(port + 1));
        // The limit keeps the second port at 65534 or below. The second bind is tried while the
        // first socket still holds its port, so both are free at the same moment.
        bool nextFree = port < 65534 && bind(t, reinterpret_cast<sockaddr*>(&b), sizeof(b)) == 0;
        close(t);
        // Both sockets are closed before the port is returned, so that the caller can bind it.
        close(s);
        if (nextFree)
            return port;
    }
    // After 50 tries without a pair the result is 0, which callers must check for.
    return 0;
}
