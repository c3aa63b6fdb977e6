#!/usr/bin/env python3
"""Plays every challenge level with every animal of every kind in both cities.

The autopilot's test plays the first animal of each kind; this plays each animal the catalogue
lists (assets/catalogue.json) through STOMPTOWN_AUTOPILOT_ANIMAL, one process per level, a few at a
time, and prints the count won and every loss with the autopilot's report of it.

    tools/autopilot_all.py [--build DIR] [--jobs N] [--animals 0,3] [--out DIR]

DIR is a configured build with the stomptown_autopilot_tests target built (the test build at
build/test will do; a Release build is a little faster). Each level's result is kept in OUT (default
DIR/autopilot_all/) as the test's XML report, and OUT/results.tsv lists kind, animal, city, level,
outcome and game seconds, one level a line.
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
KINDS = ["dinosaur", "gorilla", "snake"]  # as the catalogue names them


def play(binary, out, kind, animal, city, level):
    name = f"{kind}_city{city}_level{level}"
    report = out / f"animal{animal}_{name}.xml"
    env = dict(os.environ, STOMPTOWN_AUTOPILOT_ANIMAL=str(animal))
    subprocess.run([str(binary), f"--gtest_filter=*/AutopilotLevel.EndsOnTheCompletionPanel/{name}",
                    f"--gtest_output=xml:{report}"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    outcome, seconds, why = "crashed", "", "the test wrote no report (a crash or a timeout)"
    if report.exists():
        case = ET.parse(report).find(".//testcase")
        if case is not None:
            for prop in case.iter("property"):
                if prop.get("name") == "game_seconds":
                    seconds = prop.get("value")
            failure = case.find("failure")
            outcome = "lost" if failure is not None else "won"
            why = failure.get("message", "") if failure is not None else ""
    return kind, animal, city, level, outcome, seconds, why


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "release"))
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--animals", help="only these animal places, comma-separated (from 0)")
    parser.add_argument("--out")
    args = parser.parse_args()

    build = pathlib.Path(args.build)
    binary = build / "tests" / "stomptown_autopilot_tests"
    if not binary.exists():
        sys.exit(f"autopilot_all: {binary} is missing: build the stomptown_autopilot_tests target first")
    out = pathlib.Path(args.out) if args.out else build / "autopilot_all"
    out.mkdir(parents=True, exist_ok=True)
    with open(ROOT / "assets" / "catalogue.json") as f:
        catalogue = json.load(f)["kinds"]
    only = {int(a) for a in args.animals.split(",")} if args.animals else None

    jobs, names = [], {}
    for kind in KINDS:
        for animal, entry in enumerate(catalogue[kind]["animals"]):
            names[(kind, animal)] = entry["name"]
            if only is not None and animal not in only:
                continue
            for city in (1, 2):
                for level in range(1, 11):
                    jobs.append((kind, animal, city, level))
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for result in pool.map(lambda job: play(binary, out, *job), jobs):
            results.append(result)
            if result[4] != "won":
                print(f"{result[0]} {names[(result[0], result[1])]} (animal {result[1]}) city {result[2]} "
                      f"level {result[3]}: {result[4]}", flush=True)

    with open(out / "results.tsv", "w") as f:
        f.write("kind\tanimal\tname\tcity\tlevel\toutcome\tgame_seconds\n")
        for kind, animal, city, level, outcome, seconds, _ in results:
            f.write(f"{kind}\t{animal}\t{names[(kind, animal)]}\t{city}\t{level}\t{outcome}\t{seconds}\n")
    losses = [r for r in results if r[4] != "won"]
    print(f"autopilot_all: {len(results) - len(losses)} of {len(results)} levels won")
    for kind, animal, city, level, outcome, _, why in losses:
        print(f"\n{kind} {names[(kind, animal)]} (animal {animal}) city {city} level {level}: {outcome}\n{why}")
    return 1 if losses else 0


if __name__ == "__main__":
    sys.exit(main())
