#!/usr/bin/env python3
"""Whether one soak run's memory grows steadily: a leak rather than a warm-up or a spike.

usage: soak_growth.py SAMPLES LIMIT_KB_PER_MIN NAME
SAMPLES holds one line per sample, "seconds resident_kb peak_kb". The first minute (loading, first
use of everything) is left out; over the rest, the least-squares slope of the resident memory must
stay within the limit, or the run must have stopped setting new peaks in its last third. Prints one
line; exits 1 on steady growth, 0 otherwise (also when the run is too short to judge).
"""
import sys


def judge(rows, limit):
    rows = [r for r in rows if r[0] >= 60]
    if len(rows) < 6 or rows[-1][0] - rows[0][0] < 120:
        return False, "too short to judge growth"
    n = len(rows)
    ts = [r[0] / 60 for r in rows]
    rss = [r[1] for r in rows]
    mt, mr = sum(ts) / n, sum(rss) / n
    slope = sum((t - mt) * (m - mr) for t, m in zip(ts, rss)) / sum((t - mt) ** 2 for t in ts)
    late_peaks = rows[-1][2] > rows[n - n // 3 - 1][2]
    text = (f"resident memory {slope:+.0f} KB/min after its first minute (limit {limit:.0f}), "
            f"peak {rows[-1][2] // 1024} MB, {'still rising' if late_peaks else 'flat'} in its last third")
    return slope > limit and late_peaks, text


def main():
    path, limit, name = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    with open(path) as f:
        rows = [tuple(int(v) for v in line.split()) for line in f if line.strip()]
    grows, text = judge(rows, limit)
    print(f"soak: {name}: {text}")
    return 1 if grows else 0


if __name__ == "__main__":
    sys.exit(main())
