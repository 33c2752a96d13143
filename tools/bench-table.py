#!/usr/bin/env python3
"""Prints the medians of a Google Benchmark JSON file (--benchmark_out) as a Markdown table.

    tools/bench-table.py results.json [more results.json ...]

With several files, each case gets one column of ratios per file (for before/after tables)."""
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
    tables = [medians(p) for p in paths]
    names = list(tables[0])
    if len(tables) == 1:
        print("| case | ns per sample | real-time factor | x reference |")
        print("|---|---:|---:|---:|")
        for name in names:
            r = tables[0][name]
            print(f"| {name} | {r['ns_per_sample']:.1f} | {r['x_realtime']:.0f}x | {r['x_reference']:.2f} |")
        return
    header = " | ".join(f"x reference ({i + 1})" for i in range(len(tables)))
    print(f"| case | {header} |")
    print("|---|" + "---:|" * len(tables))
    for name in names:
        cells = " | ".join(f"{t[name]['x_reference']:.2f}" if name in t else "" for t in tables)
        print(f"| {name} | {cells} |")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
