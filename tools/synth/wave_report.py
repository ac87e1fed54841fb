#!/usr/bin/env python3
"""Looks at rendered WAVs without ears: prints length, peak, RMS, edge samples, the largest
sample-to-sample jump and the loop seam; with --png, draws each file's waveform (min/max per
pixel column, one strip per channel) into a PNG. Standard library only.

usage: wave_report.py [--png OUT.png] FILE.wav...
"""
import struct
import sys
import wave
import zlib


def read(path):
    with wave.open(path, "rb") as w:
        ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        data = struct.unpack("<%dh" % (n * ch), w.readframes(n))
    return ch, rate, [data[c::ch] for c in range(ch)]


def report(path):
    ch, rate, chans = read(path)
    s = chans[0]
    peak = max(max(abs(v) for v in c) for c in chans) / 32767
    rms = (sum(v * v for v in s) / len(s)) ** 0.5 / 32767
    jump = max(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
    seam = abs(s[0] - s[-1])
    print(f"{path}: {len(s) / rate:6.2f}s ch={ch} peak={peak:.3f} rms={rms:.3f} "
          f"first={s[0]} last={s[-1]} max_jump={jump} seam={seam}")


def png(paths, out, width=900, strip=90):
    rows = []
    for path in paths:
        _, _, chans = read(path)
        for c in chans:
            img = [[255] * width for _ in range(strip)]
            per = max(1, len(c) // width)
            for x in range(width):
                seg = c[x * per:(x + 1) * per] or [0]
                lo = int((1 - min(seg) / 32768) * (strip - 1) / 2)
                hi = int((1 - max(seg) / 32768) * (strip - 1) / 2)
                for y in range(hi, lo + 1):
                    img[y][x] = 40
                img[strip // 2][x] = min(img[strip // 2][x], 180)
            rows.extend(img)
            rows.append([120] * width)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", width, len(rows), 8, 0, 0, 0, 0)
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    out = None
    if len(argv) > 2 and argv[1] == "--png":
        out, argv = argv[2], argv[:1] + argv[3:]
    if len(argv) < 2:
        print(__doc__)
        return 2
    for path in argv[1:]:
        report(path)
    if out:
        png(argv[1:], out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
