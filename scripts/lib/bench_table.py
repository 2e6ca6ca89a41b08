#!/usr/bin/env python3
"""Prints scripts/bench-report.sh's table from the results in OUT_DIR (the benchmarks' JSON
files and wine.txt) and the size of pinmark.exe in bytes (empty when it was not built).

Usage: bench_table.py OUT_DIR [EXE_BYTES]
"""
import json
import os
import re
import statistics
import sys

# (program, benchmark name pattern, what it is measured against, the goal as a ratio or None).
# "x_fill" means the benchmark's own ratio counter; a benchmark name means the median CPU time
# of that benchmark in the same program; None means the figure stands alone.
RULES = [
    ("host", r"BM_OverlayUpdate", "BM_BaselineOverlayFill", 3.0),
    ("host", r"BM_EditorFrameToWindowBytes", "BM_BaselineEditorFrameFill", 1.5),
    ("host", r"BM_EditorFrameToWindowBytes", "BM_BaselineEditorFrameCopy", None),
    ("render", r"BM_Draw", "BM_BaselineFreshBufferFill", None),
    ("render", r"BM_PremultipliedBgra", "BM_BaselineBufferCopy", None),
    ("editor", r"BM_CommunityFrame", "x_fill", 5.0),
    ("editor", r"BM_EditorFrame", "x_fill", 8.0),
    ("ui", r"BM_", "x_fill", None),
    ("api", r"BM_DecodeBrowsePage/(\d+)", "BM_CopyBrowsePage/{0}", None),
    ("state_file", r"BM_(Save|Encode)AppState", "BM_PlainWriteFloor", None),
    ("state_file", r"BM_(Load|Decode)AppState", "BM_PlainReadFloor", None),
]
ALLOC_COUNTERS = ("allocs_per_frame", "allocs_per_draw")


def medians(path):
    """Median rows of one benchmark JSON file: name -> row."""
    with open(path) as f:
        data = json.load(f)
    rows = {}
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name", "median") != "median":
            continue
        rows[b.get("run_name", b["name"])] = b
    return rows


def us(row):
    """The row's time in microseconds: CPU time, or the measured time of manual-time rows."""
    unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[row.get("time_unit", "ns")]
    manual = "manual_time" in row.get("run_name", row["name"])
    return (row["real_time"] if manual else row["cpu_time"]) * unit


lines = []  # (figure, value, goal, ratio to goal)


def add(figure, value, goal="", ratio=""):
    lines.append((figure, value, goal, ratio))


def ratio_cell(ratio, goal):
    if goal is None:
        return f"{ratio:.2f}x", "", ""
    verdict = "ok" if ratio <= goal else "OVER"
    return f"{ratio:.2f}x", f"<= {goal:g}x", f"{ratio / goal:.2f} {verdict}"


def benchmark_lines(out_dir):
    for fname in sorted(os.listdir(out_dir)):
        m = re.fullmatch(r"pinmark_bench_(.+)\.json", fname)
        if not m:
            continue
        program = m.group(1)
        try:
            rows = medians(os.path.join(out_dir, fname))
        except (OSError, ValueError) as e:
            add(f"{program}: unreadable results ({e})", "")
            continue
        for name, row in rows.items():
            short = re.sub(r"/(manual_time|real_time)$", "", name)
            if row.get("error_occurred"):
                add(f"{program} {short}", "error: " + row.get("error_message", "?"))
                continue
            if "Baseline" in short or "Floor" in short or short.startswith("BM_Copy"):
                add(f"{program} {short}", f"{us(row):.1f} us")
                continue
            matched = False
            for prog, pattern, against, goal in RULES:
                if prog != program:
                    continue
                pm = re.match(pattern, short)
                if not pm:
                    continue
                matched = True
                if against == "x_fill":
                    r = row.get("x_fill")
                    if r is None:
                        continue
                    value, g, rg = ratio_cell(r, goal)
                    add(f"{program} {short} (x fill)", value, g, rg)
                else:
                    base_name = against.format(*pm.groups())
                    base = next((b for n, b in rows.items()
                                 if re.sub(r"/(manual_time|real_time)$", "", n) == base_name), None)
                    if base is None or us(base) <= 0:
                        continue
                    value, g, rg = ratio_cell(us(row) / us(base), goal)
                    add(f"{program} {short} (x {base_name})", value, g, rg)
                for counter in ALLOC_COUNTERS:
                    if counter in row and goal is not None:
                        a = row[counter]
                        add(f"{program} {short} {counter}", f"{a:g}", "0", "ok" if a == 0 else "OVER")
                break
            if not matched:
                extra = ", ".join(f"{k} {row[k]:.4g}" for k in ("rps", "p99_us", "peak_MiB")
                                  if k in row)
                add(f"{program} {short}", f"{us(row):.1f} us" + (f" ({extra})" if extra else ""))


def wine_lines(path):
    if not os.path.exists(path):
        return
    data = {}
    for line in open(path):
        parts = line.split()
        if len(parts) >= 3:
            data.setdefault((parts[0], parts[1]), []).append([float(p) for p in parts[2:]])

    def med(kind, name, i=0):
        vals = [v[i] for v in data.get((kind, name), [])]
        return statistics.median(vals) if vals else None

    def worst(kind, name):
        vals = [v[0] for v in data.get((kind, name), [])]
        return max(vals) if vals else None

    def diff_line(figure, ours, base, limit, unit, program=None):
        failed = len(data.get(("nostart", program), [])) if program else 0
        if failed:
            add(figure, f"{failed} start(s) showed no overlay within 30 s", f"<= baseline + {limit:g}",
                "OVER")
            return
        if ours is None or base is None:
            add(figure, "not measured")
            return
        over = ours - base
        verdict = "ok" if over <= limit else "OVER"
        add(figure, f"{ours:.1f} {unit} (against {base:.1f})", f"<= baseline + {limit:g}",
            f"+{over:.1f} {verdict}" if over >= 0 else f"{over:.1f} {verdict}")

    n = len(data.get(("start", "pinmark"), []))
    diff_line(f"wine start to overlay, median of {n}", med("start", "pinmark"),
              med("start", "baseline"), 60, "ms")
    diff_line("wine start to overlay, slowest", worst("start", "pinmark"),
              med("start", "baseline"), 60, "ms", "pinmark")
    diff_line("wine start to overlay, right after a quit", worst("start", "pinmark-again"),
              med("start", "baseline"), 60, "ms", "pinmark-again")
    quit = med("quit", "pinmark")
    if quit is not None:
        base = med("quit", "baseline")
        add("wine quit with nothing pending, median",
            f"{quit:.0f} ms (baseline {base:.0f})" if base is not None else f"{quit:.0f} ms",
            "<= 200 ms", f"{quit / 200:.2f} {'ok' if quit <= 200 else 'OVER'}")
    diff_line("wine quit with nothing pending, beyond the baseline's", quit,
              med("quit", "baseline"), 200, "ms")
    # After the exit Windows programs see, Wine takes its own time to take down the Unix
    # process, the baseline's too (over a second here): shown for reference, with no goal.
    gone = med("gone", "pinmark")
    if gone is not None:
        base = med("gone", "baseline")
        add("wine quit until the Unix process is gone, median",
            f"{gone:.0f} ms (baseline {base:.0f})" if base is not None else f"{gone:.0f} ms")
    diff_line("wine working set, editor shown", med("memory", "pinmark", 0),
              med("memory", "baseline", 0), 10, "MB")
    diff_line("wine private memory, editor shown", med("memory", "pinmark", 1),
              med("memory", "baseline", 1), 6, "MB")
    diff_line("wine idle CPU, editor shown (vs hidden)", med("idle", "pinmark"),
              med("idle", "pinmark-hidden"), 1, "%")
    diff_line("wine idle CPU, editor hidden (vs baseline)", med("idle", "pinmark-hidden"),
              med("idle", "baseline"), 2, "%")


def main():
    out_dir = sys.argv[1]
    exe_bytes = sys.argv[2] if len(sys.argv) > 2 else ""
    benchmark_lines(out_dir)
    wine_lines(os.path.join(out_dir, "wine.txt"))
    if exe_bytes:
        mb = int(exe_bytes) / 1e6
        add("pinmark.exe size", f"{mb:.2f} MB", "<= 2.5 MB",
            f"{mb / 2.5:.2f} {'ok' if mb <= 2.5 else 'OVER'}")
    widths = [max(len(r[i]) for r in lines + [("figure", "value", "goal", "to goal")])
              for i in range(4)]
    header = ("figure", "value", "goal", "to goal")
    for row in [header, tuple("-" * w for w in widths)] + lines:
        print("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip())


if __name__ == "__main__":
    main()
