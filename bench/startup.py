#!/usr/bin/env python3
"""Start-up of the Release program, headless, against the sample site.

Usage: bench/startup.py BUILD_DIR [RUNS] [--against OTHER_BUILD_DIR]

An app folder past its first run is made once (tools/seed-app-folder, then the settings file, the
settings flag and the device's advertising identifier that a first run writes, taken from one
unmeasured run of the program); every measured run starts from a copy of it, so that no measured
start writes them. Two rounds: the site with its launch ad (the tab bar follows the ad's countdown
once its picture has arrived) and the site with the overlay that serves no launch ad (the tab bar
follows the launch screen's fixed five seconds). The program writes its start-up milestones (the
first frame drawn, the tab bar on screen, the resident memory then) to $QUORVEX_STARTUP_LOG; the
times are taken from the moment just before the process is started, and the process is stopped
once the tab bar is on screen. Prints the medians.

With --against, the program of OTHER_BUILD_DIR (an older build, say) runs too: the two take
turns, the order alternating from pair to pair, so that both meet the same load of the machine;
the medians of both and their ratio are printed.
"""

import os
import plistlib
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


SETTINGS_FILE = os.path.join("Documents", "com.quorvex.client.setting")
PREFERENCES_FILE = os.path.join("Library", "Preferences", "com.quorvex.client.plist")
# The device's advertising identifier: a phone has one before the program first starts, the
# stand-in makes it (with a sync) on the first start that finds none.
ADVERTISING_IDENTIFIER_FILE = os.path.join("Library", "AdvertisingIdentifier")
# The user default that a first run sets once it has written its settings.
SETTINGS_WRITTEN_FLAG = "com.quorvex.once-changeImageShowMode"


def read_plist(path):
    try:
        with open(path, "rb") as f:
            value = plistlib.load(f)
        return value if isinstance(value, dict) else {}
    except (OSError, plistlib.InvalidFileException, ValueError):
        return {}


def write_private(path, data):
    descriptor = os.open(path + ".tmp", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(descriptor, "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def seed_first_run_settings(program, site_program, seed, work):
    """Runs the program once on a copy of the seed and keeps in the seed the settings it wrote."""
    site, site_env = start_site(site_program, work, "first-run", None)
    try:
        home = os.path.join(work, "first-run-home")
        shutil.copytree(seed, home)
        run_once(program, write_script(work), home, program_env(site_env), os.path.join(work, "first-run.log"))
    finally:
        stop(site)
    written = os.path.join(home, SETTINGS_FILE)
    if not os.path.exists(written):
        sys.exit("startup bench: the first run wrote no settings file")
    for kept in (SETTINGS_FILE, ADVERTISING_IDENTIFIER_FILE):
        if os.path.exists(os.path.join(home, kept)):
            shutil.copyfile(os.path.join(home, kept), os.path.join(seed, kept))
            os.chmod(os.path.join(seed, kept), 0o600)
    flag = read_plist(os.path.join(home, PREFERENCES_FILE)).get(SETTINGS_WRITTEN_FLAG)
    if flag is not None:
        preferences = os.path.join(seed, PREFERENCES_FILE)
        defaults = read_plist(preferences)
        defaults[SETTINGS_WRITTEN_FLAG] = flag
        write_private(preferences, plistlib.dumps(defaults))


def program_env(site_env):
    env = dict(os.environ)
    env.update(site_env)
    env["QUORVEX_RESOURCES"] = os.path.join(ROOT, "resources")
    return env


def write_script(work):
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("wait 40\n")
    return script


def stop(site):
    if site.poll() is None:
        site.send_signal(signal.SIGTERM)
        site.wait()


def report(name, values, unit, scale):
    if values:
        print("%-28s median %8.1f %s  (min %.1f, max %.1f, %d runs)" % (
            name, statistics.median(values) * scale, unit, min(values) * scale, max(values) * scale, len(values)))
    else:
        print("%-28s never reached" % name)


class Figures:
    def __init__(self):
        self.first_frames, self.tab_bars, self.memory = [], [], []

    def add(self, started, milestones):
        if "first-frame" in milestones:
            self.first_frames.append(float(milestones["first-frame"][0]) - started)
        if "tab-bar" in milestones:
            self.tab_bars.append(float(milestones["tab-bar"][0]) - started)
            self.memory.append(int(milestones["tab-bar"][2]))

    def report(self, title):
        print(title)
        report("process start -> first frame", self.first_frames, "ms", 1000)
        report("process start -> tab bar", self.tab_bars, "ms", 1000)
        report("resident memory at tab bar", self.memory, "MiB", 1 / 1024)


def ratio(name, ours, theirs):
    if ours and theirs:
        print("%-28s %.3f" % (name, statistics.median(ours) / statistics.median(theirs)))


def measure(programs, site_program, seed, work, name, label, overlay, runs):
    """Runs each program RUNS times against one site, taking turns, the order alternating."""
    site, site_env = start_site(site_program, work, name, overlay)
    figures = [Figures() for _ in programs]
    try:
        env = program_env(site_env)
        script = write_script(work)
        for run in range(runs):
            order = list(range(len(programs)))
            if run % 2:
                order.reverse()
            for index in order:
                tag = "%s-%d-%d" % (name, index, run)
                home = os.path.join(work, tag + "-home")
                shutil.copytree(seed, home)
                started, milestones = run_once(programs[index], script, home, env, os.path.join(work, tag + ".log"))
                figures[index].add(started, milestones)
                shutil.rmtree(home, ignore_errors=True)
    finally:
        stop(site)
    heading = "start-up, headless, against the sample site %s, app folder past its first run" % label
    if len(programs) == 1:
        figures[0].report(heading)
        return
    figures[0].report(heading + ": " + programs[0])
    figures[1].report(heading + ": " + programs[1])
    print("ratio of the medians, the first against the second")
    ratio("first frame", figures[0].first_frames, figures[1].first_frames)
    ratio("tab bar", figures[0].tab_bars, figures[1].tab_bars)


def main():
    arguments = sys.argv[1:]
    against = None
    if "--against" in arguments:
        at = arguments.index("--against")
        if at + 1 >= len(arguments):
            sys.exit(__doc__.strip())
        against = os.path.abspath(arguments[at + 1])
        del arguments[at:at + 2]
    build = os.path.abspath(arguments[0] if arguments else os.path.join(ROOT, "build", "bench"))
    runs = int(arguments[1]) if len(arguments) > 1 else 10
    programs = [os.path.join(build, "quorvex")]
    if against:
        programs.append(os.path.join(against, "quorvex"))
    site_program = os.path.join(build, "tools", "sample-site", "quorvex-sample-site")
    work = tempfile.mkdtemp(prefix="quorvex-startup-")
    try:
        seed = os.path.join(work, "seed")
        subprocess.run([os.path.join(ROOT, "tools", "seed-app-folder"), seed], check=True)
        seed_first_run_settings(programs[0], site_program, seed, work)
        no_ad = os.path.join(ROOT, "tools", "sample-site", "overlays", "no-launch-ad")
        measure(programs, site_program, seed, work, "ad", "with its launch ad", None, runs)
        measure(programs, site_program, seed, work, "no-ad", "without a launch ad", no_ad, runs)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
