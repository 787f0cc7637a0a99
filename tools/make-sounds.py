#!/usr/bin/env python3
"""Synthesises the programs' sound effects and writes them with sox.

    tools/make-sounds.py [--check]

Every effect is made from sine and sawtooth oscillators, filtered noise and
envelopes, with a fixed random seed, so running the script again writes the
same files.  Samples are computed here and handed to sox, which writes the
AIFF (.aiff) and AIFF-C (.aifc) files the players read.  --check prints
sox's statistics of the committed files instead of writing them.
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks

def silence(seconds, rate):
    return [0.0] * int(seconds * rate)


def mix_into(out, sound, at, rate, gain=1.0):
    start = int(at * rate)
    end = min(len(out), start + len(sound))
    for i in range(start, end):
        out[i] += gain * sound[i - start]
    return out


def decaying_partials(partials, seconds, rate, attack=0.002):
    """Sum of sines (frequency, amplitude, decay time) with a short attack."""
    n = int(seconds * rate)
    out = [0.0] * n
    for freq, amp, tau in partials:
        step = TAU * freq / rate
        fall = math.exp(-1.0 / (tau * rate))
        level = amp
        phase = random.random() * TAU
        for i in range(n):
            out[i] += level * math.sin(phase + step * i)
            level *= fall
    a = max(1, int(attack * rate))
    for i in range(min(a, n)):
        out[i] *= i / a
    return out


def noise(seconds, rate):
    return [random.uniform(-1, 1) for _ in range(int(seconds * rate))]


def envelope_exp(sound, rate, tau, attack=0.001):
    a = max(1, int(attack * rate))
    fall = math.exp(-1.0 / (tau * rate))
    level = 1.0
    for i in range(len(sound)):
        gain = i / a if i < a else level
        if i >= a:
            level *= fall
        sound[i] *= gain
    return sound


def envelope_adsr(sound, rate, attack, release, hold=None):
    n = len(sound)
    a = max(1, int(attack * rate))
    r = max(1, int(release * rate))
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i > n - r:
            g *= max(0.0, (n - i) / r)
        sound[i] *= g
    return sound


def lowpass(sound, rate, cutoff):
    k = 1 - math.exp(-TAU * cutoff / rate)
    y = 0.0
    out = []
    for x in sound:
        y += k * (x - y)
        out.append(y)
    return out


def bandpass(sound, rate, centre, q):
    """Biquad band-pass (constant peak gain)."""
    w = TAU * centre / rate
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in sound:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def sweeping_bandpass(sound, rate, centre_at, q):
    """Band-pass whose centre frequency follows centre_at(sample index)."""
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for i, x in enumerate(sound):
        w = TAU * centre_at(i) / rate
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        y = (alpha * x - alpha * x2 + 2 * math.cos(w) * y1 - (1 - alpha) * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def saw_voice(seconds, rate, freq, vibrato=0.0, vib_rate=5.0, glide=0.0):
    """A sawtooth whose pitch wobbles by vibrato (fraction) and glides by
    glide (fraction of the start pitch over the whole sound)."""
    n = int(seconds * rate)
    out = [0.0] * n
    phase = random.random()
    vphase = random.random() * TAU
    for i in range(n):
        t = i / rate
        f = freq * (1 + vibrato * math.sin(vphase + TAU * vib_rate * t)) * (1 + glide * t / seconds)
        phase += f / rate
        phase -= math.floor(phase)
        out[i] = 2 * phase - 1
    return out


def vowel(sound, rate, formants):
    """Shapes a buzz into a vowel with band-pass formants (freq, q, gain)."""
    out = [0.0] * len(sound)
    for freq, q, gain in formants:
        band = bandpass(sound, rate, freq, q)
        for i in range(len(out)):
            out[i] += gain * band[i]
    return out


def crowd(seconds, rate, voices, low, high, formants, vibrato=0.01, glide=0.0, spread=0.03):
    """Many voices, each starting a little apart, shaped into one vowel."""
    n = int(seconds * rate)
    buzz = [0.0] * n
    for _ in range(voices):
        start = random.uniform(0, spread)
        v = saw_voice(seconds - start, rate, random.uniform(low, high),
                      vibrato=vibrato * random.uniform(0.5, 1.5),
                      vib_rate=random.uniform(4, 7), glide=glide * random.uniform(0.7, 1.3))
        mix_into(buzz, v, start, rate, 1.0 / voices)
    return vowel(buzz, rate, formants)


def normalise(sound, peak=0.89):
    top = max(1e-9, max(abs(x) for x in sound))
    return [x * peak / top for x in sound]


VOWEL_AH = [(800, 5, 1.0), (1150, 6, 0.6), (2900, 8, 0.2)]
VOWEL_EH = [(530, 5, 1.0), (1840, 7, 0.5), (2480, 8, 0.2)]
VOWEL_OH = [(500, 5, 1.0), (850, 6, 0.6), (2500, 8, 0.1)]
VOWEL_OO = [(320, 5, 1.0), (800, 6, 0.4), (2300, 8, 0.05)]
VOWEL_AY = [(650, 5, 1.0), (1700, 7, 0.6), (2600, 8, 0.25)]


# ---------------------------------------------------------------- the effects

def click(rate, freq, length):
    body = decaying_partials([(freq, 1.0, length / 4), (freq * 2.3, 0.5, length / 8)], length, rate, 0.0005)
    tick = envelope_exp(noise(length, rate), rate, 0.0015, 0.0002)
    return normalise(envelope_adsr(mix_into(body, lowpass(tick, rate, 6000), 0, rate, 0.8), rate, 0.0002, 0.008),
                     0.8)


def bell(rate):
    f = 880.0
    partials = [(f * 0.5, 0.35, 1.6), (f, 1.0, 1.2), (f * 1.19, 0.45, 0.9), (f * 1.5, 0.35, 0.7),
                (f * 2.0, 0.5, 0.6), (f * 2.52, 0.25, 0.4), (f * 3.01, 0.18, 0.3), (f * 4.1, 0.1, 0.2)]
    strike = lowpass(envelope_exp(noise(0.03, rate), rate, 0.004), rate, 5000)
    ring = mix_into(decaying_partials(partials, 2.6, rate), strike, 0, rate, 0.3)
    return normalise(envelope_adsr(ring, rate, 0.0005, 0.6))


def chant(rate):
    """A crowd's "let's go!" chant, twice, with two claps after each."""
    out = silence(3.0, rate)
    murmur = lowpass(noise(3.0, rate), rate, 700)
    mix_into(out, murmur, 0, rate, 0.08)
    for bar in (0.05, 1.45):
        lets = envelope_adsr(crowd(0.26, rate, 24, 150, 260, VOWEL_EH), rate, 0.03, 0.1)
        go = envelope_adsr(crowd(0.42, rate, 24, 140, 240, VOWEL_OH, glide=-0.06), rate, 0.03, 0.2)
        mix_into(out, lets, bar, rate, 3.0)
        mix_into(out, go, bar + 0.33, rate, 3.2)
        for clap in (0.85, 1.08):
            for _ in range(18):
                c = bandpass(envelope_exp(noise(0.08, rate), rate, 0.012), rate, 1400, 1.2)
                mix_into(out, c, bar + clap + random.uniform(0, 0.025), rate, 0.25)
    return normalise(out)


def gun_shot(rate):
    crack = lowpass(envelope_exp(noise(0.7, rate), rate, 0.05, 0.0005), rate, 3500)
    boom = decaying_partials([(62, 1.0, 0.09), (41, 0.8, 0.15)], 0.7, rate, 0.001)
    tail = lowpass(envelope_exp(noise(0.7, rate), rate, 0.22, 0.02), rate, 900)
    out = mix_into(crack, boom, 0, rate, 0.9)
    return normalise(mix_into(out, tail, 0.01, rate, 0.2))


def shot_puck(rate):
    tock = decaying_partials([(920, 1.0, 0.018), (2450, 0.5, 0.008), (430, 0.4, 0.03)], 0.12, rate, 0.0003)
    tick = lowpass(envelope_exp(noise(0.12, rate), rate, 0.003, 0.0002), rate, 7000)
    return normalise(mix_into(tock, tick, 0, rate, 0.6))


def puck_wall(rate):
    thud = decaying_partials([(110, 1.0, 0.07), (180, 0.6, 0.05)], 0.4, rate, 0.001)
    smack = bandpass(envelope_exp(noise(0.4, rate), rate, 0.05, 0.0005), rate, 260, 1.5)
    rattle = bandpass(envelope_exp(noise(0.4, rate), rate, 0.11, 0.002), rate, 1800, 3)
    out = mix_into(thud, smack, 0, rate, 1.4)
    return normalise(mix_into(out, rattle, 0.005, rate, 0.35))


def puck_pillar(rate):
    ring = decaying_partials([(523, 1.0, 0.55), (1187, 0.7, 0.38), (1871, 0.5, 0.27),
                              (2953, 0.3, 0.16), (4110, 0.15, 0.1)], 1.1, rate, 0.0005)
    hit = lowpass(envelope_exp(noise(1.1, rate), rate, 0.006), rate, 6000)
    return normalise(envelope_adsr(mix_into(ring, hit, 0, rate, 0.5), rate, 0.0005, 0.3))


def puck_post(rate):
    ping = decaying_partials([(1318, 1.0, 0.7), (3561, 0.45, 0.33), (6207, 0.2, 0.14),
                              (2102, 0.15, 0.25)], 1.0, rate, 0.0003)
    hit = lowpass(envelope_exp(noise(1.0, rate), rate, 0.003), rate, 8000)
    return normalise(envelope_adsr(mix_into(ping, hit, 0, rate, 0.4), rate, 0.0003, 0.35))


def ahh(rate):
    """The crowd's disappointed "aaah": a swell that sinks in pitch."""
    voices = crowd(1.8, rate, 30, 160, 300, VOWEL_AH, glide=-0.18, spread=0.12)
    voices = envelope_adsr(voices, rate, 0.3, 1.0)
    air = envelope_adsr(lowpass(noise(1.8, rate), rate, 1200), rate, 0.3, 1.0)
    return normalise(mix_into(voices, air, 0, rate, 0.05))


def cheer_channel(rate):
    length = 3.2
    roar = bandpass(noise(length, rate), rate, 1100, 0.7)
    # Crowds swell and surge: slow random loudness changes.
    surge, level, target = [], 0.6, 0.6
    for i in range(len(roar)):
        if i % 2205 == 0:
            target = random.uniform(0.55, 1.0)
        level += (target - level) * 0.0008
        surge.append(level)
    roar = [a * b for a, b in zip(roar, surge)]
    yells = crowd(length, rate, 28, 220, 420, VOWEL_AY, vibrato=0.04, spread=0.3)
    out = mix_into(roar, yells, 0, rate, 1.5)
    for _ in range(2):
        at = random.uniform(0.3, 1.6)
        w = saw_voice(0.9, rate, 1.0)  # only for its length
        whistle = [math.sin(TAU * 2600 * (i / rate) + 8 * math.sin(TAU * 6 * i / rate)) for i in range(len(w))]
        mix_into(out, envelope_adsr(whistle, rate, 0.05, 0.2), at, rate, 0.12)
    return envelope_adsr(out, rate, 0.18, 0.9)


def boo(rate):
    voices = crowd(2.3, rate, 30, 85, 150, VOWEL_OO, vibrato=0.015, glide=-0.05, spread=0.2)
    return normalise(envelope_adsr(voices, rate, 0.25, 0.7))


def band_limited_saw(seconds, rate, freq, vibrato=0.0, vib_rate=5.0, top=5000):
    """A sawtooth made of its harmonics up to top Hz, so it never aliases."""
    n = int(seconds * rate)
    harmonics = max(1, int(min(top, 0.45 * rate) / freq))
    out = [0.0] * n
    phase = 0.0
    vphase = random.random() * TAU
    for i in range(n):
        f = freq * (1 + vibrato * math.sin(vphase + TAU * vib_rate * i / rate))
        phase += TAU * f / rate
        out[i] = sum(math.sin(k * phase) / k for k in range(1, harmonics + 1)) * 0.6
    return out


def brass(rate, freq, length, loud=1.0):
    tone = band_limited_saw(length, rate, freq, vibrato=0.004, vib_rate=5.5)
    bright = lowpass(tone, rate, min(4000, freq * 5))
    return [x * loud for x in envelope_adsr(bright, rate, 0.025, min(0.12, length / 3))]


def victory_channel(rate, detune):
    notes = [(392, 0.0, 0.16), (523, 0.18, 0.16), (659, 0.36, 0.16), (784, 0.54, 0.5),
             (659, 1.1, 0.16), (784, 1.28, 0.6), (1047, 1.95, 1.3)]
    out = silence(3.6, rate)
    for freq, at, length in notes:
        mix_into(out, brass(rate, freq * detune, length), at, rate, 0.5)
        mix_into(out, brass(rate, freq * detune / 2, length), at, rate, 0.25)
    for at in (0.0, 0.54, 1.28, 1.95):
        drum = envelope_adsr(decaying_partials([(90, 1.0, 0.18), (140, 0.5, 0.1)], 0.8, rate, 0.003),
                             rate, 0.003, 0.2)
        mix_into(out, drum, at, rate, 0.6)
    return out


def you_lost(rate):
    """"Wah wah wah waaah": a muted trombone going down."""
    out = silence(3.4, rate)
    for freq, at, length in [(196, 0.0, 0.45), (185, 0.55, 0.45), (175, 1.1, 0.45), (165, 1.65, 1.6)]:
        tone = band_limited_saw(length, rate, freq, vibrato=0.012 if length > 1 else 0.0, vib_rate=5,
                                top=4000)
        # The mute opens and closes on each note: a band sweeping up and back.
        n = len(tone)
        shaped = sweeping_bandpass(tone, rate, lambda i: 500 + 900 * math.sin(math.pi * min(1.0, 1.6 * i / n)),
                                   1.2)
        mix_into(out, envelope_adsr(shaped, rate, 0.04, 0.15), at, rate, 1.0)
    return normalise(lowpass(out, rate, 3000))


# ---------------------------------------------------------------- writing

def write(path, channels, rate, kind):
    """channels: list of sample lists (1 or 2), floats in [-1, 1]."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    n = min(len(c) for c in channels)
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        wav = tmp.name
    with wave.open(wav, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for i in range(n):
            for c in channels:
                frames += struct.pack("<h", int(max(-1.0, min(1.0, c[i])) * 32767))
        w.writeframes(bytes(frames))
    subprocess.run(["sox", wav, "-t", kind, path], check=True)
    os.unlink(wav)
    print("wrote", os.path.relpath(path, ROOT))


def stereo(make, rate):
    left = make(rate)
    right = make(rate)
    top = max(max(abs(x) for x in left), max(abs(x) for x in right))
    return [[x * 0.89 / top for x in left], [x * 0.89 / top for x in right]]


def effects():
    z = os.path.join(ROOT, "zembrel", "sounds")
    r = os.path.join(ROOT, "rinkduel", "sounds")
    sr = 22050
    return [
        (os.path.join(z, "click2.aiff"), "aiff", sr, lambda: [click(sr, 2400, 0.04)]),
        (os.path.join(z, "click3.aiff"), "aiff", sr, lambda: [click(sr, 1300, 0.06)]),
        (os.path.join(z, "bell.aiff"), "aiff", sr, lambda: [bell(sr)]),
        (os.path.join(r, "chant.aifc"), "aifc", sr, lambda: [chant(sr)]),
        (os.path.join(r, "gunShot.aiff"), "aiff", sr, lambda: [gun_shot(sr)]),
        (os.path.join(r, "shotPuck.aifc"), "aifc", sr, lambda: [shot_puck(sr)]),
        (os.path.join(r, "puckWall.aifc"), "aifc", sr, lambda: [puck_wall(sr)]),
        (os.path.join(r, "puckPillar.aiff"), "aiff", sr, lambda: [puck_pillar(sr)]),
        (os.path.join(r, "puckPost.aifc"), "aifc", sr, lambda: [puck_post(sr)]),
        (os.path.join(r, "ahh.aifc"), "aifc", sr, lambda: [ahh(sr)]),
        (os.path.join(r, "cheer.aifc"), "aifc", sr, lambda: stereo(cheer_channel, sr)),
        (os.path.join(r, "boo.aiff"), "aiff", sr, lambda: [boo(sr)]),
        (os.path.join(r, "bell.aiff"), "aiff", sr, lambda: [bell(sr)]),
        (os.path.join(r, "victory.aiff"), "aiff", 44100,
         lambda: stereo(lambda rate: victory_channel(rate, random.choice([0.998, 1.002])), 44100)),
        (os.path.join(r, "youLost.aiff"), "aiff", sr, lambda: [you_lost(sr)]),
    ]


def main():
    check = "--check" in sys.argv[1:]
    for path, kind, rate, make in effects():
        if check:
            info = subprocess.run(["sox", "--i", path], capture_output=True, text=True).stdout
            stat = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
            keep = ("Channels", "Sample Rate", "Precision", "Duration")
            print(os.path.relpath(path, ROOT))
            for line in info.splitlines() + stat.splitlines():
                if line.startswith(keep) or line.startswith(("Maximum amplitude", "RMS     amplitude",
                                                              "Rough   frequency")):
                    print("   ", line.strip())
            continue
        # Each effect gets its own seed, so changing one leaves the others.
        random.seed(os.path.basename(path))
        write(path, make(), rate, kind)


if __name__ == "__main__":
    main()
