#!/usr/bin/env python3
"""Writes the game's generated images (PNG) and sounds (WAV) into a folder.

    generate_assets.py <output folder>

The output is the same on every run: the pictures are drawn from fixed shapes and the noise comes
from a seeded generator. Images go to <output>/Images, 8-bit RGBA; sounds to <output>/Sounds,
16-bit mono PCM at 22050 Hz. A file is rewritten only when its bytes change, so that the bundle
is not rebuilt for nothing.
"""

import math
import os
import struct
import sys
import wave
import zlib
import io

SAMPLE_RATE = 22050

# The roll clip loops between these two times; everything between them repeats with a period
# that divides their distance, so the jump back is seamless.
ROLL_LOOP_START = 0.2
ROLL_LOOP_END = 0.9
ROLL_LENGTH = 1.0

# A 5 x 7 pixel font for the captions: one string of five columns per row, '#' set.
GLYPHS = {
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'D': ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    'F': ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    'G': [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    'H': ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'I': [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    'K': ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'M': ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    'N': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'P': ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'S': [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'U': ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'V': ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    'W': ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    'X': ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    'Y': ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    'Z': ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    '0': [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    '1': ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    '2': [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    '3': ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    '4': ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    '5': ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    '6': [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    '7': ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    '8': [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    '9': [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    '<': ["...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."],
    '>': [".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."],
    '!': ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    ' ': [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


class Image:
    """An RGBA picture, row 0 at the top."""

    def __init__(self, width, height, color=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(color) for _ in range(width * height)]

    def set(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(color)

    def blend(self, x, y, color, amount):
        if 0 <= x < self.width and 0 <= y < self.height and amount > 0:
            amount = min(amount, 1.0)
            pixel = self.pixels[y * self.width + x]
            for i in range(4):
                pixel[i] = int(round(pixel[i] + (color[i] - pixel[i]) * amount))

    def fill(self, function):
        for y in range(self.height):
            for x in range(self.width):
                self.pixels[y * self.width + x] = [clamp_byte(c) for c in function(x, y)]

    def rectangle(self, left, top, width, height, color):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.set(x, y, color)

    def rounded_panel(self, fill, border, radius, border_width=3):
        """Fills the whole picture with a rounded rectangle and its border, transparent corners."""
        for y in range(self.height):
            for x in range(self.width):
                distance = rounded_distance(x + 0.5, y + 0.5, self.width, self.height, radius)
                if distance > 0.5:
                    continue
                coverage = min(1.0, 0.5 - distance)
                color = border if distance > -border_width else fill
                self.pixels[y * self.width + x] = [color[0], color[1], color[2], int(round(color[3] * coverage))]

    def text(self, caption, color, scale, center_y=None):
        """Draws the caption centred, each font pixel a square of scale pixels."""
        advance = 6 * scale
        width = len(caption) * advance - scale
        left = (self.width - width) // 2
        top = (self.height - 7 * scale) // 2 if center_y is None else center_y - 7 * scale // 2
        for index, character in enumerate(caption):
            glyph = GLYPHS[character]
            for row in range(7):
                for column in range(5):
                    if glyph[row][column] == '#':
                        self.rectangle(left + index * advance + column * scale, top + row * scale, scale, scale, color)

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for pixel in self.pixels[y * self.width:(y + 1) * self.width]:
                rows.extend(bytes(pixel))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def clamp_byte(value):
    return max(0, min(255, int(round(value))))


def rounded_distance(x, y, width, height, radius):
    """Signed distance from the point to the edge of a rounded rectangle (negative inside)."""
    dx = max(radius - x, x - (width - radius), 0.0)
    dy = max(radius - y, y - (height - radius), 0.0)
    if dx > 0 and dy > 0:
        return math.hypot(dx, dy) - radius
    inside = min(x, y, width - x, height - y)
    return max(dx, dy) - radius if dx > 0 or dy > 0 else -inside


class Noise:
    """A seeded linear congruential generator: the same numbers on every platform."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def wall():
    noise = Noise(11)
    grain = [noise.next() for _ in range(64 * 64)]
    image = Image(64, 64)

    def brick(x, y):
        row = y // 16
        offset = 16 if row % 2 else 0
        mortar = y % 16 < 2 or (x + offset) % 32 < 2
        shade = 18 * grain[y * 64 + x] - 9
        if mortar:
            return (170 + shade, 165 + shade, 150 + shade, 255)
        return (150 + shade, 70 + shade, 45 + shade, 255)
    image.fill(brick)
    return image


def floor():
    noise = Noise(23)
    grain = [noise.next() for _ in range(128 * 128)]
    image = Image(128, 128)

    def tile(x, y):
        light = ((x // 32) + (y // 32)) % 2 == 0
        base = 205 if light else 180
        edge = x % 32 in (0, 31) or y % 32 in (0, 31)
        shade = 10 * grain[y * 128 + x] - 5 - (25 if edge else 0)
        return (base + shade, base - 12 + shade, base - 40 + shade, 255)
    image.fill(tile)
    return image


def ball():
    image = Image(64, 64)

    def marble(x, y):
        u = x / 64.0 * 2 * math.pi
        v = y / 64.0 * math.pi
        swirl = 0.5 + 0.5 * math.sin(3 * u + 4 * math.sin(2 * v))
        return (200 + 50 * swirl, 205 + 45 * swirl, 215 + 40 * swirl, 255)
    image.fill(marble)
    return image


def disc(size, inner, outer, rim):
    """A round shape on a transparent square: inner colour at the centre, outer at the edge."""
    image = Image(size, size)
    center = size / 2.0
    radius = size / 2.0 - 1
    for y in range(size):
        for x in range(size):
            distance = math.hypot(x + 0.5 - center, y + 0.5 - center)
            if distance > radius + 0.5:
                continue
            t = min(distance / radius, 1.0)
            color = [inner[i] + (outer[i] - inner[i]) * t * t for i in range(4)]
            if distance > radius - rim:
                color = [c * 0.6 for c in color[:3]] + [color[3]]
            coverage = min(1.0, radius + 0.5 - distance)
            image.set(x, y, [clamp_byte(color[0]), clamp_byte(color[1]), clamp_byte(color[2]), clamp_byte(color[3] * coverage)])
    return image


def hole():
    return disc(64, (5, 5, 10, 255), (40, 35, 30, 255), 3)


def goal():
    image = disc(64, (60, 200, 80, 255), (20, 120, 40, 255), 3)
    image.text("!", (255, 255, 255, 255), 4)
    return image


def lift():
    image = disc(64, (90, 140, 230, 255), (40, 70, 160, 255), 3)
    image.text(">", (255, 255, 255, 255), 4)
    return image


def splash():
    image = Image(320, 480)

    def sky(x, y):
        t = y / 479.0
        return (30 + 60 * t, 60 + 90 * t, 140 + 70 * t, 255)
    image.fill(sky)
    maze = floor()
    for y in range(128):
        for x in range(128):
            image.set(96 + x, 220 + y, maze.pixels[y * 128 + x])
    marble = disc(40, (250, 250, 255, 255), (150, 160, 190, 255), 2)
    for y in range(40):
        for x in range(40):
            pixel = marble.pixels[y * 40 + x]
            image.blend(140 + x, 264 + y, pixel, pixel[3] / 255.0)
    image.text("TILT", (255, 240, 120, 255), 8, center_y=80)
    image.text("MAZE", (255, 240, 120, 255), 8, center_y=150)
    return image


def panel(caption, fill):
    image = Image(256, 128)
    image.rounded_panel(fill, (255, 255, 255, 255), 20)
    # A long caption gets smaller letters, so that it fits the panel's width.
    image.text(caption, (255, 255, 255, 255), 4 if len(caption) <= 9 else 3)
    return image


def button(caption, fill):
    image = Image(128, 64)
    image.rounded_panel(fill, (30, 30, 40, 255), 14)
    image.text(caption, (255, 255, 255, 255), 4 if len(caption) <= 4 else 3)
    return image


def menu_background():
    image = Image(128, 192)

    def paper(x, y):
        t = y / 191.0
        stripe = 8 if (x + y) % 16 < 8 else 0
        return (40 + 20 * t + stripe, 90 + 30 * t + stripe, 60 + 20 * t + stripe, 255)
    image.fill(paper)
    return image


def page(number):
    image = Image(128, 128)
    image.rounded_panel((245, 235, 200, 255), (120, 80, 40, 255), 16, border_width=5)
    image.text("%d" % number, (120, 80, 40, 255), 8)
    return image


def lock():
    image = Image(128, 128, (20, 20, 30, 160))
    image.rectangle(40, 60, 48, 40, (200, 170, 60, 255))
    for y in range(28, 64):
        for x in range(40, 88):
            distance = math.hypot(x + 0.5 - 64, y + 0.5 - 60)
            if 16 <= distance <= 24 and y < 62:
                image.set(x, y, (200, 170, 60, 255))
    image.rectangle(61, 72, 6, 16, (60, 45, 20, 255))
    return image


IMAGES = [
    ("Wall", wall), ("Floor", floor), ("Ball", ball), ("Hole", hole), ("Goal", goal), ("Lift", lift),
    ("Splash", splash),
    ("PanelFall", lambda: panel("YOU FELL", (180, 60, 50, 230))),
    ("PanelLevelDone", lambda: panel("WELL DONE", (60, 150, 70, 230))),
    ("PanelPlay", lambda: panel("TILT TO ROLL", (50, 90, 170, 200))),
    ("PanelGameDone", lambda: panel("ALL DONE", (170, 120, 30, 230))),
    ("PanelEnd", lambda: panel("MENU", (60, 60, 80, 230))),
    ("MenuBackground", menu_background),
    ("MenuPanel", lambda: panel("MORE", (50, 50, 70, 230))),
    ("Lock", lock),
    ("ButtonContinue", lambda: button("PLAY", (60, 160, 70, 255))),
    ("ButtonOpenPanel", lambda: button("MORE", (80, 80, 160, 255))),
    ("ButtonAdvertisement", lambda: button("AD", (160, 120, 40, 255))),
    ("ButtonPrevious", lambda: button("<", (80, 80, 160, 255))),
    ("ButtonNext", lambda: button(">", (80, 80, 160, 255))),
    ("ButtonClose", lambda: button("X", (160, 60, 60, 255))),
    ("ButtonMenu", lambda: button("MENU", (80, 80, 160, 255))),
    ("ButtonReplay", lambda: button("AGAIN", (160, 120, 40, 255))),
    ("ButtonPlayNext", lambda: button("NEXT", (60, 160, 70, 255))),
] + [("Page%02d" % n, (lambda n=n: page(n))) for n in range(1, 25)]


def envelope(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


def trigger():
    samples = []
    count = int(0.3 * SAMPLE_RATE)
    phase = 0.0
    for n in range(count):
        t = n / SAMPLE_RATE
        frequency = 660 + 880 * t / 0.3
        phase += 2 * math.pi * frequency / SAMPLE_RATE
        samples.append(0.6 * envelope(t, 0.005, 0.09) * (math.sin(phase) + 0.3 * math.sin(2 * phase)))
    return samples


def impact():
    noise = Noise(5)
    samples = []
    for n in range(int(0.2 * SAMPLE_RATE)):
        t = n / SAMPLE_RATE
        body = math.sin(2 * math.pi * 85 * t) + 0.5 * math.sin(2 * math.pi * 140 * t)
        samples.append(envelope(t, 0.002, 0.04) * (0.6 * body + 0.4 * (2 * noise.next() - 1)))
    return samples


def lift_sound():
    samples = []
    count = int(0.6 * SAMPLE_RATE)
    phase = 0.0
    for n in range(count):
        t = n / SAMPLE_RATE
        frequency = 220 * 2 ** (2 * t / 0.6)
        phase += 2 * math.pi * frequency / SAMPLE_RATE
        fade = min(1.0, t / 0.02, (0.6 - t) / 0.1)
        samples.append(0.5 * fade * math.sin(phase) * (0.8 + 0.2 * math.sin(2 * math.pi * 12 * t)))
    return samples


def roll():
    """A rumble whose every part repeats over the loop's length, so the loop is seamless."""
    start = round(ROLL_LOOP_START * SAMPLE_RATE)
    period = round(ROLL_LOOP_END * SAMPLE_RATE) - start
    loop_seconds = period / SAMPLE_RATE
    # Whole cycles over the loop: these frequencies are multiples of 1 / loop_seconds.
    partials = [(49, 0.35), (77, 0.25), (133, 0.15)]
    # Noise smoothed around a circle, so that its end runs into its start.
    noise = Noise(17)
    raw = [2 * noise.next() - 1 for _ in range(period)]
    smooth = []
    level = 0.0
    for _ in range(2):
        smooth = []
        for value in raw:
            level += 0.08 * (value - level)
            smooth.append(level)
    samples = []
    for n in range(round(ROLL_LENGTH * SAMPLE_RATE)):
        cycle = (n - start) % period
        t = cycle / SAMPLE_RATE
        value = sum(amplitude * math.sin(2 * math.pi * k * t / loop_seconds) for k, amplitude in partials)
        value += 0.9 * smooth[cycle]
        seconds = n / SAMPLE_RATE
        fade = min(1.0, seconds / 0.05, max(0.0, (ROLL_LENGTH - seconds) / (ROLL_LENGTH - ROLL_LOOP_END)))
        samples.append(0.7 * fade * value)
    return samples


SOUNDS = [("Trigger", trigger), ("Impact", impact), ("Lift", lift_sound), ("Roll", roll)]


def wav(samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(frames)
    return buffer.getvalue()


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as existing:
            if existing.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def main(arguments):
    if len(arguments) != 2:
        sys.stderr.write("usage: generate_assets.py <output folder>\n")
        return 2
    output = arguments[1]
    for name, draw in IMAGES:
        write_if_changed(os.path.join(output, "Images", name + ".png"), draw().png())
    for name, make in SOUNDS:
        write_if_changed(os.path.join(output, "Sounds", name + ".wav"), wav(make()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
