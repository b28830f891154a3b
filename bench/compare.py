#!/usr/bin/env python3
"""Runs the benchmarks of bench/ from a Release build and prints one line per row,
"NAME ratio R goal G": each contender against its anchor measured in the same run (medians of
the repetitions). Exits 1 when a ratio misses its goal. Usage: compare.py BUILD_DIR."""

import json
import os
import re
import subprocess
import sys
import tempfile

build = sys.argv[1]
pg = os.environ.get("PAVRQ_TEST_PG", "")
lines = []
missed = False


def row(name, ratio, goal, note=""):
    global missed
    if ratio is None:
        lines.append(f"{name} ratio - goal {goal}  MISSED (not measured)")
        print(lines[-1], flush=True)
        missed = True
        return
    ok = ratio <= goal
    missed = missed or not ok
    lines.append(f"{name} ratio {ratio:.2f} goal {goal}" + ("" if ok else "  MISSED") +
                 (f"  ({note})" if note else ""))
    print(lines[-1], flush=True)


def gbench(binary, args=(), env=None, repetitions=5, min_time=0.05):
    """Median real time (seconds) and counters by run name, from Google Benchmark's JSON. The
    repetitions of all the runs are taken in random order, so that a contender and its anchor
    meet the same load when the machine's load drifts."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = [os.path.join(build, "bench", binary), f"--benchmark_out={out.name}",
               "--benchmark_out_format=json", f"--benchmark_repetitions={repetitions}",
               "--benchmark_report_aggregates_only=true", f"--benchmark_min_time={min_time}",
               "--benchmark_enable_random_interleaving=true", *args]
        run = subprocess.run(cmd, env={**os.environ, **(env or {})}, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        try:
            data = json.load(open(out.name))
        except (OSError, ValueError):
            print(f"{binary} failed: {run.stderr[-2000:]}", file=sys.stderr)
            return {}
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    result = {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            print(f"{b['run_name']}: {b.get('error_message')}", file=sys.stderr)
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        b["seconds"] = b["real_time"] * scale[b.get("time_unit", "ns")]
        result[b.get("run_name", b["name"])] = b
    return result


def ratio(results, contender, anchor, field="seconds"):
    a, b = results.get(contender), results.get(anchor)
    if not a or not b or not b.get(field):
        return None
    return a[field] / b[field]


SIZES = {1000: "1k", 100000: "100k", 1000000: "1M"}

# --- The browse view against the raw keyset page, at each size and on each backend. ---
backends = ["sqlite"] + (["postgresql"] if pg else [])
browse = gbench("browse_bench", min_time=0.1)
for backend in backends:
    for rows, size in SIZES.items():
        p = f"browse/{backend}/{rows}/"
        for move in ("open", "page_down", "page_up", "locate"):
            row(f"browse_{move}_{backend}_{size}", ratio(browse, p + move, p + move + "/anchor"),
                1.3)
    p = f"browse/{backend}/1000000/"
    first = browse.get(p + "order_expression_open")
    row(f"browse_order_expression_first_page_{backend}_1M",
        first["seconds"] / 0.5 if first else None, 1.0, "first page against 0.5 s")
    row(f"browse_order_expression_page_down_{backend}_1M",
        ratio(browse, p + "order_expression_page_down", p + "page_down"), 2.0,
        "against the keyed page of the view")
if not pg:
    lines.append("browse rows on postgresql skipped: PAVRQ_TEST_PG is not set")
    print(lines[-1], flush=True)

# --- A list in an order no index serves: every move against the same move in a keyed order. ---
keys = subprocess.run([os.path.join(build, "bench", "sortkeys_bench")], capture_output=True,
                      text=True)
for m in re.finditer(r"^(\S+) ratio ([0-9.]+) goal ([0-9.]+)(?:\s+MISSED)?(?:\s+\((.*)\))?$",
                     keys.stdout, re.M):
    row(m.group(1), float(m.group(2)), float(m.group(3)), m.group(4) or "")
if "sortkeys_sqlite_1M_first_page" not in keys.stdout:
    row("sortkeys_sqlite_1M_first_page", None, 1.0)
for line in keys.stdout.splitlines():
    if "skipped" in line:
        lines.append(line)
        print(line, flush=True)

# --- The requisition browse against its 22 prepared statements. ---
brwrqu = gbench("brwrqu_bench", min_time=0.2)
for move in ("open", "move"):
    row(f"brwrqu_{move}", ratio(brwrqu, f"brwrqu/{move}", f"brwrqu/{move}/anchor"), 1.5)

# --- The UI round trip through front and worker against the same event in process. ---
server = gbench("server_bench", repetitions=3, min_time=0.5)
inproc = gbench("protocol_bench", ["--benchmark_filter=BM_TypeIntoAForm"], repetitions=3,
                min_time=0.5)
s = server.get("BM_TypeIntoAFormThroughFrontAndWorker/real_time")
i = inproc.get("BM_TypeIntoAForm/real_time")
row("ui_round_trip", s["median_us"] / i["median_us"] if s and i else None, 1.5,
    "medians of single round trips")

# --- The front under 1,000 held sockets and 1,000 long requests of one session, and under
# 10,000 sign-ins with names of a megabyte: figures against their ceilings. ---
load = subprocess.run([os.path.join(build, "bench", "front_load_bench")], capture_output=True,
                      text=True)
figures = dict(re.findall(r"^(front_\w+) ([0-9.]+)$", load.stdout, re.M))


def figure(name, ceiling):
    return float(figures[name]) / ceiling if name in figures else None


row("front_loaded_round_trip_p95", figure("front_load_p95_ms", 50.0), 1.0,
    "another user's p95 against 50 ms")
row("front_loaded_shell_failures", figure("front_shell_failures", 1.0), 0, "GET / not answered")
row("front_loaded_memory", figure("front_load_peak_mb", 100.0), 1.0, "peak against 100 MB")
row("front_long_names_memory", figure("front_names_peak_mb", 100.0), 1.0, "peak against 100 MB")

# --- The other benchmarks with a goal in docs/benchmarks.md. ---
queries = gbench("queries_bench", repetitions=7, min_time=0.1)
words = ["generales", "generadas", "asignadas", "con_cotizacion", "con_orden_de_compra",
         "recibidas"]
for n, word in enumerate(words):
    row(f"queries_{word}", ratio(queries, f"BM_OpenSlcRQURQUI/{n}", f"BM_RawSqlSamePages/{n}"),
        1.5)

para = gbench("parasgrqu_bench", repetitions=1, min_time=0.01)
row("parasgrqu_global_assignment",
    ratio(para, "BM_GlobalAssignmentWindow", "BM_GlobalAssignmentSetBasedSql"), 2.0)

gen = gbench("wingenctz_bench", ["--benchmark_filter=Sqlite/10000"], repetitions=1)
row("wingenctz_10k_sqlite",
    ratio(gen, "BM_WindowSqlite/10000/iterations:3", "BM_SetBasedSqlite/10000/iterations:3"), 2.0)

auto = subprocess.run([os.path.join(build, "bench", "autoreq_bench"), "25000"],
                      env={**os.environ, "PAVRQ_TEST_BACKEND": "sqlite"}, capture_output=True,
                      text=True)
m = re.search(r"ratio\s+([0-9.]+)", auto.stdout)
row("autoreq_25k_sqlite", float(m.group(1)) if m else None, 2.0)

sys.exit(1 if missed else 0)
