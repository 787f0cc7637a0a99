#!/usr/bin/env python3
# Writes the seed corpus of both fuzz targets: well-formed records, the
# conversation of a game, and a few bad datagrams.
import os, struct

here = os.path.dirname(os.path.abspath(__file__))
# The server target's clock starts here; shots are stamped near it.
T = 1700000000

def rec(t, body=b'', reserved=0):
    return struct.pack('>ii', t, reserved) + body
def name(s, w):
    return s.encode().ljust(w, b'\0')[:w]
def tm(s=T, us=0):
    return struct.pack('>ii', int(s), us)
def join(n):
    return rec(1, name(n, 52))
def shot(pid, x, y, dx, dy, at=0):
    # at: seconds after the start of the server target's clock
    return rec(4, struct.pack('>ffffi', x, y, dx, dy, pid) + tm(T + at))
def word(t, i):
    return rec(t, struct.pack('>i', i))
def gun(i):
    return rec(16, struct.pack('>iffff', i, 1.0, 2.0, 90.0, 0.5))
def seq(*items):
    # Server target: sender byte, delay in 1/30 s, length / 2, bytes.
    # An item of two is sent at once, one of three after its delay.
    out = b''
    for item in items:
        sender, d = item[0], item[-1]
        delay = item[1] if len(item) == 3 else 0
        out += bytes([sender, delay, len(d) // 2]) + d
    return out

server = {
    'join_one': seq((0, join('alice'))),
    'join_three': seq((0, join('alice')), (1, join('bob')), (2, join('carol'))),
    'shots': seq((0, join('alice')), (0, shot(0, 2, -20, 0, 200)),
                 (0, shot(0, 0, 0, 0, 0)), (0, shot(1, 0, 0, 1, 1))),
    'spoofed': seq((0, join('alice')), (1, word(7, 0)), (1, word(12, 0)),
                   (1, gun(0)), (1, word(18, 2))),
    'two_leave': seq((0, join('alice')), (1, join('bob')), (1, gun(1)),
                     (0, word(12, 0)), (0, word(7, 0)), (1, word(18, 0)),
                     (1, word(7, 1))),
    'bad_types': seq((0, rec(13)), (0, rec(99)), (0, rec(6)), (0, b'\0\0'),
                     (0, join('x' * 60)[:40])),
    'long_name': seq((0, rec(1, b'n' * 52))),
    # A game against the robot left running: its shots, pillars, goals.
    'robot_game': seq((0, join('alice')), (0, 255, word(18, 2)), (0, 255, gun(0)),
                      (0, 255, word(18, 0)), (0, 255, word(12, 0))),
    # Shots at the puck from the player's end, spaced out in time.
    'shooting': seq((0, join('alice')),
                    (0, 30, shot(0, 2, -80, 0, 300, 1)), (0, 60, shot(0, -3, -80, 10, 300, 3)),
                    (0, 90, shot(0, 0, -85, 0, 400, 6)), (0, 120, shot(0, 4, -70, -5, 350, 10))),
    'two_players_wait': seq((0, join('alice')), (1, 10, join('bob')), (1, 200, gun(1)),
                            (0, 250, shot(0, 0, -80, 0, 300, 15.33)), (1, 250, word(7, 1))),
}
client = {
    'full': rec(2),
    'start': rec(3, tm() + struct.pack('>i', 2) + name('alice', 50) + name('the puck', 50)),
    'playerid': word(5, 1),
    'render': rec(6, struct.pack('>ii', 1, 7) + b'\0' * 224 + struct.pack('>ff', 1, 2) + tm()),
    'left': rec(8),
    'drop': rec(9, struct.pack('>ff', 1.5, 2.5) + tm()),
    'goal': rec(10, struct.pack('>ii', 0, 3)),
    'over': word(11, 1),
    'newgame': word(12, 0),
    'pillar': rec(14, struct.pack('>i', 10) + tm()),
    'collision': rec(15, struct.pack('>iffff', 2, 60, 3, -1, 0)),
    'othergun': rec(17, struct.pack('>ffff', 1, 2, -90, 0.3)),
    'type13': rec(13),
    'short_render': rec(6, b'\0' * 40),
    'bad_pillar': rec(14, struct.pack('>i', 11) + tm()),
    'bad_numshots': rec(6, struct.pack('>ii', 8, 0) + b'\0' * 240),
}
for folder, files in (('server', server), ('client', client)):
    d = os.path.join(here, 'corpus', folder)
    os.makedirs(d, exist_ok=True)
    for k, v in files.items():
        with open(os.path.join(d, k), 'wb') as f:
            f.write(v)
