#!/usr/bin/env python3
"""Start-up of the Release program, headless, against the sample site.

Usage: bench/startup.py BUILD_DIR [RUNS]

An app folder past its first run is made once (tools/seed-app-folder); every measured run starts
from a copy of it. The site runs with the overlay without a launch ad, so the tab bar follows the
launch screen's fixed five seconds (with an ad it follows the ad's own duration after its picture
has arrived). The program writes its start-up milestones (the first frame drawn, the tab bar on
screen, the resident memory then) to $QUORVEX_STARTUP_LOG; the times are taken from the moment
just before the process is started. Prints the medians.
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


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bench"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    program = os.path.join(build, "quorvex")
    site_program = os.path.join(build, "tools", "sample-site", "quorvex-sample-site")
    work = tempfile.mkdtemp(prefix="quorvex-startup-")
    site = None
    try:
        env_file = os.path.join(work, "site.env")
        overlay = os.path.join(ROOT, "tools", "sample-site", "overlays", "no-launch-ad")
        site = subprocess.Popen([site_program, "--env-file", env_file, "--state", os.path.join(work, "state"),
                                 "--overlay", overlay], stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not (os.path.exists(env_file) and os.path.getsize(env_file) > 0):
            if time.time() > deadline or site.poll() is not None:
                sys.exit("startup bench: the sample site did not start")
            time.sleep(0.05)
        env = dict(os.environ)
        env.update(read_env(env_file))
        env["QUORVEX_RESOURCES"] = os.path.join(ROOT, "resources")

        script = os.path.join(work, "script.txt")
        seed = os.path.join(work, "seed")
        subprocess.run([os.path.join(ROOT, "tools", "seed-app-folder"), seed], check=True)

        with open(script, "w") as f:
            f.write("wait 7\n")
        first_frames, tab_bars, memory = [], [], []
        for run in range(runs):
            home = os.path.join(work, "home-%d" % run)
            shutil.copytree(seed, home)
            log = os.path.join(work, "startup-%d.log" % run)
            run_env = dict(env, QUORVEX_STARTUP_LOG=log)
            started = time.time()
            subprocess.run([program, "--headless", "--script", script, "--home", home], env=run_env, check=True,
                           stderr=subprocess.DEVNULL)
            milestones = {}
            with open(log) as f:
                for line in f:
                    parts = line.split()
                    milestones[parts[0]] = parts[1:]
            if "first-frame" in milestones:
                first_frames.append(float(milestones["first-frame"][0]) - started)
            if "tab-bar" in milestones:
                tab_bars.append(float(milestones["tab-bar"][0]) - started)
                memory.append(int(milestones["tab-bar"][2]))

        def report(name, values, unit, scale):
            if values:
                print("%-28s median %8.1f %s  (min %.1f, max %.1f, %d runs)" % (
                    name, statistics.median(values) * scale, unit, min(values) * scale, max(values) * scale, len(values)))
            else:
                print("%-28s never reached" % name)

        print("start-up, headless, against the sample site without a launch ad, app folder past its first run")
        report("process start -> first frame", first_frames, "ms", 1000)
        report("process start -> tab bar", tab_bars, "ms", 1000)
        report("resident memory at tab bar", memory, "MiB", 1 / 1024)
    finally:
        if site and site.poll() is None:
            site.send_signal(signal.SIGTERM)
            site.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
