#ifndef RINKDUEL_TESTS_WIRECLIENT_H
#define RINKDUEL_TESTS_WIRECLIENT_H

// A game client for tests, built from the byte layout of the records
// alone: it packs and unpacks big-endian words at fixed offsets and uses
// none of the program's record classes, so a test with it checks that the
// server speaks the protocol, not that it agrees with itself.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Datagram {
    std::vector<unsigned char> bytes;
    double receivedAt = 0;   // seconds, steady clock

    int type() const { return int32(0); }
    int32_t int32(int offset) const;
    float float32(int offset) const;
    double time(int offset) const;   // seconds + microseconds
    std::string text(int offset, int width) const;
};

// Packs a record: bytes grow as words are put.
class Packer {
  public:
    explicit Packer(int type) { int32(type).int32(0); }
    Packer& int32(int32_t v);
    Packer& float32(float f);
    Packer& time(double seconds);
    Packer& text(const std::string& s, int width);
    Packer& reserved(int32_t v);   // overwrites the reserved word
    std::vector<unsigned char> bytes;
};

double steadySeconds();
double timeOfDay();

class WireClient {
  public:
    // Binds a loopback UDP socket of its own (any free port) and addresses
    // the server's port on 127.0.0.1.
    explicit WireClient(int serverPort);
    ~WireClient();

    void send(const std::vector<unsigned char>& bytes);
    void send(const Packer& p) { send(p.bytes); }

    // Called while waiting, to let an in-process server run; the default
    // just sleeps a little.
    std::function<void()> pump;

    // Receives what is waiting (after pumping once), appending to inbox.
    void poll();
    // Waits until a datagram of the type arrives or the time is up; the
    // found datagram and everything before it leave the inbox.
    bool waitFor(int type, double seconds, Datagram* found = nullptr);
    // Waits the given time, collecting everything.
    void collect(double seconds);
    // Types in the inbox, in arrival order.
    std::vector<int> types() const;
    int count(int type) const;

    // Record helpers.
    void join(const std::string& name);
    void shoot(int id, float x, float y, float dx, float dy, double time);
    void leave(int id);
    void newGame(int id);
    void level(int level);
    void gun(int id, float x, float y, float z, float angle);

    std::vector<Datagram> inbox;
    int fd = -1;
    int localPort = 0;
    int serverPort = 0;
};

// A port that was free a moment ago (bind to 0, read it, close).
int freeUdpPort();

#endif
