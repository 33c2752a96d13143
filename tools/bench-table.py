#!/usr/bin/env python3
"""Prints the medians of a Google Benchmark JSON file (--benchmark_out) as a Markdown table.

    tools/bench-table.py results.json [earlier.json]

With an earlier file, each case also gets its multiple of the reference there, and how many times
faster it has become (both ratios are taken against the reference measured in the same run)."""
import json
import sys


def medians(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    table = {}
    for run in runs:
        if run.get("aggregate_name", "median") != "median":
            continue
        table[run["run_name"]] = run
    return table


def main(paths):
    now = medians(paths[0])
    before = medians(paths[1]) if len(paths) > 1 else None
    columns = ["case", "ns per sample", "real-time factor", "x reference"]
    if before is not None:
        columns += ["x reference before", "faster by"]
    print("| " + " | ".join(columns) + " |")
    print("|---|" + "---:|" * (len(columns) - 1))
    for name, r in now.items():
        cells = [name, f"{r['ns_per_sample']:.1f}", f"{r['x_realtime']:.0f}x", f"{r['x_reference']:.2f}"]
        if before is not None:
            b = before.get(name)
            cells += [f"{b['x_reference']:.2f}", f"{b['x_reference'] / r['x_reference']:.1f}x"] if b else ["", ""]
        print("| " + " | ".join(cells) + " |")


if __name__ == "__main__":
    if not 2 <= len(sys.argv) <= 3:
        sys.exit(__doc__)
    main(sys.argv[1:])
