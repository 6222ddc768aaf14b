#!/usr/bin/python3
"""The program as a learner meets it on an X desktop with a notification area.

Starts an X server of its own (Xvfb) with an XEmbed notification area (trayer), lays out a
program directory (the program, a small sample dictionary, an empty study folder), starts the
program there and drives it with real X input through xdotool: the icon in the notification area
is right-clicked, 退出 is chosen from its menu and the exit question is answered. Every case
starts a fresh program; the program must end with exit status 0 (under AddressSanitizer a report
or a leak would end it otherwise) when the answer is 是, and keep running when it is 否.

    tray_session.py PROGRAM MKSAMPLE

Exit status 0 when every case held, 1 otherwise; 77 (skipped) when Xvfb, trayer or xdotool is
missing (scripts/setup installs them).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

CAPTION = "Vocabrix英语"
SKIP = 77


def wait_for(predicate, seconds, step=0.05):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return None


def tray_icon_centre(xdo, pid):
    """The centre of the icon that process `pid` shows in trayer's notification area, once the
    area has embedded it; None before. `xdo(*args)` runs xdotool (a CompletedProcess)."""

    def geometry(window):
        text = xdo("getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in text.split() if "=" in line)
        return tuple(int(values.get(k, -1)) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    for panel in xdo("search", "--onlyvisible", "--class", "trayer").stdout.split():
        x, y, width, height = geometry(panel)
        for icon in xdo("search", "--onlyvisible", "--pid", str(pid), "--name", "").stdout.split():
            ix, iy, iw, ih = geometry(icon)
            if 0 < iw <= 32 and 0 < ih <= 32 and x <= ix < x + width and y <= iy < y + height:
                return ix + iw // 2, iy + ih // 2
    return None


class Desktop:
    """Xvfb with trayer at the top right, and xdotool to look at it and click it."""

    def __init__(self, workdir):
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)  # the real X platform, not offscreen
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime  # the single-instance lock of this session only
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as displayfd:
            self.env["DISPLAY"] = ":" + displayfd.readline().strip()
        self.tray = subprocess.Popen(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
             "64", "--height", "24", "--SetDockType", "true"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: self.search("--class", "trayer"), 10):
            raise SystemExit("tray_session: trayer showed no window")

    def close(self):
        for process in (self.tray, self.xvfb):
            process.kill()
            process.wait()

    def xdo(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)

    def search(self, *args):
        return self.xdo("search", "--onlyvisible", *args).stdout.split()

    def geometry(self, window):
        text = self.xdo("getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in text.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def click(self, x, y, button):
        # A menu takes a click only after the pointer has moved over it: come from a little way off.
        self.xdo("mousemove", "--sync", str(x - 8), str(y))
        self.xdo("mousemove", "--sync", str(x), str(y))
        time.sleep(0.1)
        self.xdo("click", button)


class Program:
    def __init__(self, desktop, program_dir):
        self.desktop = desktop
        self.process = subprocess.Popen([os.path.join(program_dir, "vocabrix")], cwd=program_dir,
                                        env=desktop.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        if not wait_for(self.main_window, 30):
            self.stop()
            raise SystemExit("tray_session: the program showed no window within 30 s")

    def windows(self, *args):
        return self.desktop.search("--pid", str(self.process.pid), *args)

    def main_window(self):
        # The icon's own window in the notification area and its menu bear the caption too.
        for window in self.windows("--name", "^" + CAPTION + "$"):
            if self.desktop.geometry(window)[2:] == (720, 600):
                return window
        return None

    def tray_icon(self):
        return tray_icon_centre(self.desktop.xdo, self.process.pid)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def choose_exit(desktop, program):
    """Right click on the icon, then 退出, the menu's last entry (Up from the top wraps to it)."""
    icon = wait_for(program.tray_icon, 10)
    if icon is None:
        return "the icon never appeared in the notification area"
    desktop.xdo("mousemove", "--sync", str(icon[0]), str(icon[1]))
    time.sleep(0.2)
    desktop.xdo("click", "3")
    menu = wait_for(lambda: [w for w in program.windows() if w != program.main_window()
                             and desktop.geometry(w)[3] > 40], 5)
    if not menu:
        return "the right click on the icon showed no menu"
    time.sleep(0.2)
    desktop.xdo("key", "--delay", "100", "Up", "Return")
    return None


def answer(desktop, program, key):
    box = wait_for(lambda: program.windows("--name", "^提示$"), 5)
    if not box:
        return "choosing 退出 asked no question"
    desktop.xdo("windowactivate", "--sync", box[0])
    desktop.xdo("key", "--window", box[0], key)
    # xdotool gives up between press and release when the press ends the program (the window it
    # sent to has gone): the server would then repeat the held key into the next program.
    desktop.xdo("keyup", key)
    return None


def case(desktop, program_dir, hide_first, key, expect_exit):
    program = Program(desktop, program_dir)
    try:
        if hide_first:
            window = program.main_window()
            x, y, width, _ = desktop.geometry(window)
            desktop.click(x + width - 14, y + 14, "1")  # the hide button, top right
            if not wait_for(lambda: program.main_window() is None, 5):
                return "the hide button did not hide the window"
        problem = choose_exit(desktop, program) or answer(desktop, program, key)
        if problem:
            return problem
        if expect_exit:
            try:
                code = program.process.wait(20)
            except subprocess.TimeoutExpired:
                return "the program did not end after 是"
            if code != 0:
                return f"the program ended with status {code}: {program.process.stderr.read()}"
        else:
            time.sleep(1)
            if program.process.poll() is not None:
                return f"the program ended ({program.process.returncode}) after 否"
        return None
    finally:
        program.stop()


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ("Xvfb", "trayer", "xdotool"):
        if shutil.which(tool) is None:
            print(f"tray_session: {tool} is missing (scripts/setup installs it)")
            return SKIP
    program, mksample = map(os.path.abspath, sys.argv[1:])
    with tempfile.TemporaryDirectory() as workdir:
        program_dir = os.path.join(workdir, "program")
        os.makedirs(os.path.join(program_dir, "study"))
        shutil.copy(program, program_dir)
        subprocess.run([mksample, os.path.join(program_dir, "Vocabrix.dll")], check=True,
                       stdout=subprocess.DEVNULL)
        desktop = Desktop(workdir)
        failures = []
        try:
            for name, hide_first, key, expect_exit in [
                ("window shown, 退出, 是", False, "Return", True),
                ("window hidden to the tray, 退出, 是", True, "Return", True),
                ("window shown, 退出, 否", False, "Escape", False),
            ]:
                problem = case(desktop, program_dir, hide_first, key, expect_exit)
                print(f"{'FAIL' if problem else 'ok  '} {name}" + (f": {problem}" if problem else ""))
                if problem:
                    failures.append(name)
        finally:
            desktop.close()
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
