#!/usr/bin/env python3
"""Start-up of the Release program, headless, against the sample site.

Usage: bench/startup.py BUILD_DIR [RUNS]

An app folder past its first run is made once (tools/seed-app-folder); every measured run starts
from a copy of it. Two rounds: the site with its launch ad (the tab bar follows the ad's countdown
once its picture has arrived) and the site with the overlay that serves no launch ad (the tab bar
follows the launch screen's fixed five seconds). The program writes its start-up milestones (the
first frame drawn, the tab bar on screen, the resident memory then) to $QUORVEX_STARTUP_LOG; the
times are taken from the moment just before the process is started, and the process is stopped
once the tab bar is on screen. Prints the medians.
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_env(path):
    values = {}
    with open(path) as f:
        for line in f:
            name, _, value = line.strip().partition("=")
            values[name] = value.strip("'")
    return values


def start_site(site_program, work, name, overlay):
    env_file = os.path.join(work, name + ".env")
    arguments = [site_program, "--env-file", env_file, "--state", os.path.join(work, name + "-state")]
    if overlay:
        arguments += ["--overlay", overlay]
    site = subprocess.Popen(arguments, stderr=subprocess.DEVNULL)
    deadline = time.time() + 30
    while not (os.path.exists(env_file) and os.path.getsize(env_file) > 0):
        if time.time() > deadline or site.poll() is not None:
            sys.exit("startup bench: the sample site did not start")
        time.sleep(0.05)
    return site, read_env(env_file)


def read_milestones(path):
    milestones = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if parts:
                    milestones[parts[0]] = parts[1:]
    return milestones


def run_once(program, script, home, env, log):
    """Starts the program and stops it once the tab bar is on screen (or after 40 s)."""
    started = time.time()
    process = subprocess.Popen([program, "--headless", "--script", script, "--home", home],
                               env=dict(env, QUORVEX_STARTUP_LOG=log), stderr=subprocess.DEVNULL)
    deadline = started + 40
    while process.poll() is None and time.time() < deadline and "tab-bar" not in read_milestones(log):
        time.sleep(0.02)
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        process.wait()
    return started, read_milestones(log)


def report(name, values, unit, scale):
    if values:
        print("%-28s median %8.1f %s  (min %.1f, max %.1f, %d runs)" % (
            name, statistics.median(values) * scale, unit, min(values) * scale, max(values) * scale, len(values)))
    else:
        print("%-28s never reached" % name)


def measure(program, site_program, seed, work, name, label, overlay, runs):
    site, site_env = start_site(site_program, work, name, overlay)
    try:
        env = dict(os.environ)
        env.update(site_env)
        env["QUORVEX_RESOURCES"] = os.path.join(ROOT, "resources")
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            f.write("wait 40\n")
        first_frames, tab_bars, memory = [], [], []
        for run in range(runs):
            home = os.path.join(work, "%s-home-%d" % (name, run))
            shutil.copytree(seed, home)
            started, milestones = run_once(program, script, home, env, os.path.join(work, "%s-%d.log" % (name, run)))
            if "first-frame" in milestones:
                first_frames.append(float(milestones["first-frame"][0]) - started)
            if "tab-bar" in milestones:
                tab_bars.append(float(milestones["tab-bar"][0]) - started)
                memory.append(int(milestones["tab-bar"][2]))
    finally:
        if site.poll() is None:
            site.send_signal(signal.SIGTERM)
            site.wait()
    print("start-up, headless, against the sample site %s, app folder past its first run" % label)
    report("process start -> first frame", first_frames, "ms", 1000)
    report("process start -> tab bar", tab_bars, "ms", 1000)
    report("resident memory at tab bar", memory, "MiB", 1 / 1024)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bench"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    program = os.path.join(build, "quorvex")
    site_program = os.path.join(build, "tools", "sample-site", "quorvex-sample-site")
    work = tempfile.mkdtemp(prefix="quorvex-startup-")
    try:
        seed = os.path.join(work, "seed")
        subprocess.run([os.path.join(ROOT, "tools", "seed-app-folder"), seed], check=True)
        no_ad = os.path.join(ROOT, "tools", "sample-site", "overlays", "no-launch-ad")
        measure(program, site_program, seed, work, "ad", "with its launch ad", None, runs)
        measure(program, site_program, seed, work, "no-ad", "without a launch ad", no_ad, runs)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
