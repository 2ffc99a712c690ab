#!/usr/bin/env python3
"""Each public entry of the number engine against Python's decimal module at 23 digits.

Times the same operations on the same operands as bench/number_bench with decimal, then
runs the benchmark once and prints, per entry, both times and their ratio.

    bench/decimal_compare.py build-rel/bench/number_bench
"""
import argparse
import decimal
import json
import subprocess
import sys
import timeit

decimal.getcontext().prec = 23
D = decimal.Decimal

# The operands of number_bench.cpp.
A = D("1234.5678901234567890123")
B = D("-0.98765432109876543210987")
CLOSE = D("1234.5678901234567890122")

# Entry name -> the decimal operation it matches (None: decimal has no such function).
OPERATIONS = {
    "BcdAdd": lambda: A + B,
    "BcdSub": lambda: A - B,
    "BcdMul": lambda: A * B,
    "BcdDiv": lambda: A / B,
    "BcdSqrt": lambda: A.sqrt(),
    "BcdLog10": lambda: A.log10(),
    "BcdLn": lambda: A.ln(),
    "BcdPow10": lambda: D(10) ** B,
    "BcdExp": lambda: B.exp(),
    "BcdPairOpF": lambda: A ** B,
    "BcdCompare": lambda: A.compare(CLOSE),
    "BcdAddExactDecimal": lambda: A + B,
}


def decimal_ns(operation):
    """Nanoseconds per call, the best of five runs."""
    timer = timeit.Timer(operation)
    count, _ = timer.autorange()
    return min(timer.repeat(repeat=5, number=count)) / count * 1e9


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bench", help="the number_bench executable (a Release build)")
    parser.add_argument("--repetitions", type=int, default=1,
                        help="runs of each benchmark; their median is shown (for a busy machine)")
    args = parser.parse_args()

    reference = {name: decimal_ns(op) for name, op in OPERATIONS.items()}
    command = [args.bench, "--benchmark_format=json"]
    if args.repetitions > 1:
        command += [f"--benchmark_repetitions={args.repetitions}", "--benchmark_report_aggregates_only=true"]
    run = subprocess.run(command, check=True, capture_output=True, text=True)
    results = json.loads(run.stdout)["benchmarks"]
    if args.repetitions > 1:
        results = [r for r in results if r.get("aggregate_name") == "median"]
        for r in results:
            r["name"] = r["run_name"]

    print(f"{'entry':<24}{'engine ns':>12}{'decimal ns':>12}{'ratio':>8}")
    for result in results:
        name = result["name"]
        engine = result["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[result["time_unit"]]
        if name in reference:
            print(f"{name:<24}{engine:>12.0f}{reference[name]:>12.0f}{engine / reference[name]:>8.2f}")
        else:
            print(f"{name:<24}{engine:>12.0f}{'-':>12}{'-':>8}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
