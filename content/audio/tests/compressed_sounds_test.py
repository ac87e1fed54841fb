#!/usr/bin/env python3
"""The shipped sounds sound like what the synthesiser made: every Opus file of the content
folder (and its AAC copy for the site), decoded by ffmpeg, against the synthesiser's WAV in the
work folder: as long (within the codec's padding), as loud, and as loud over time.

Usage: compressed_sounds_test.py CONTENT WORK WEB_ONLY"""
import array
import math
import os
import subprocess
import sys
import unittest
import wave

CONTENT, WORK, WEB_ONLY = sys.argv[1:4] if len(sys.argv) >= 4 else ("", "", "")


def decoded(path, rate, channels):
    raw = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", path, "-f", "s16le",
                          "-ar", str(rate), "-ac", str(channels), "-"], check=True, capture_output=True).stdout
    return array.array("h", raw)


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


def envelope_error(reference, other, window):
    """How far the loudness over time strays: the 90th percentile of the dB difference between
    the two signals' RMS in windows of `window` samples, over the windows that are not near
    silence. Perceptual codecs do not keep the waveform of noise (a swish, a rustle), but they
    must keep its loudness and shape in time."""
    levels = [(rms(reference[i:i + window]), rms(other[i:i + window])) for i in range(0, len(reference) - window, window)]
    peak = max((a for a, _ in levels), default=0)
    diffs = sorted(abs(20 * math.log10(max(b, 1) / max(a, 1))) for a, b in levels if a > peak * 0.1)
    return diffs[int(0.9 * (len(diffs) - 1))] if diffs else 0.0


class CompressedSounds(unittest.TestCase):
    def pairs(self):
        out = []
        for folder, _, names in os.walk(os.path.join(CONTENT, "audio")):
            for name in names:
                if name.endswith(".opus"):
                    rel = os.path.relpath(os.path.join(folder, name), CONTENT)[: -len(".opus")]
                    out.append(rel)
        self.assertTrue(out, f"no Opus sounds under {CONTENT}/audio")
        return sorted(out)

    def test_every_sound_keeps_its_length_loudness_and_shape(self):
        for rel in self.pairs():
            with wave.open(os.path.join(WORK, rel + ".wav")) as w:
                rate, channels = w.getframerate(), w.getnchannels()
                original = array.array("h", w.readframes(w.getnframes()))
            for shipped in (os.path.join(CONTENT, rel + ".opus"), os.path.join(WEB_ONLY, rel + ".m4a")):
                with self.subTest(sound=os.path.relpath(shipped)):
                    got = decoded(shipped, rate, channels)
                    # Opus ends on whole 20 ms frames and AAC on 1024-sample blocks: a little longer at most.
                    self.assertGreaterEqual(len(got), len(original) - channels * rate // 200, "shorter than the original")
                    self.assertLessEqual(len(got), len(original) + channels * (rate // 10), "longer than the original")
                    a, b = rms(original), rms(got[: len(original)])
                    if a > 30:
                        self.assertLess(abs(20 * math.log10(max(b, 1) / a)), 1.0, f"loudness {a:.0f} -> {b:.0f}")
                    self.assertLess(envelope_error(original, got, channels * rate // 50), 2.0, "the loudness over time differs")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
