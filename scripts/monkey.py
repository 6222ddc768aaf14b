#!/usr/bin/python3
"""A learner who clicks everything: random input to the running program for a while.

Run by scripts/monkey, which builds the program with AddressSanitizer and
UndefinedBehaviorSanitizer and lays out a program directory with the real data. This script starts
an X server of its own (Xvfb) with a notification area (trayer), starts the program, and sends it
random clicks, double clicks, right clicks, drags, keys and typed text (English and Chinese) on
every window it shows, the tray icon's menu included. Questions to exit are answered No, until
the end: then the program is ended as a learner ends it, 退出 from the icon's menu and 是, and must
end with status 0 (a crash on the way out, a sanitizer report or a leak count as a crash). After
every few events the program's main thread must be back waiting in its event loop within a
second (everything sent has been handled); otherwise the run counts a hang. A crash, a sanitizer report or a hang is recorded with its
log, and the program is started again. At the end the study archives are checked: every index file
whole, its counts equal to the marks in its data file.
"""
import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "shell"))
from desktop_session import tray_icon_centre  # noqa: E402


CAPTION = "Vocabrix英语"
HEADER_SIZE = 560
RECORD_SIZE = 139
LEARNED_BYTE = 8
HARD_BYTE = 10

ENGLISH = ["a", "ab", "aban", "the", "zz", "quit", "'", "%", "_", "x" * 80, " ", "GRE"]
CHINESE = ["放弃", "苹果", "的", "学习", "词汇分类", "难"]
KEYS = ["Return", "Escape", "Tab", "BackSpace", "Delete", "Up", "Down", "Left", "Right",
        "Home", "End", "Prior", "Next", "space", "ctrl+a", "alt+F4", "F1", "shift+Tab"]


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


class Monkey:
    def __init__(self, program, minutes, seed, out):
        self.program = os.path.abspath(program)
        self.program_dir = os.path.dirname(program)
        self.deadline = time.monotonic() + minutes * 60
        self.rng = random.Random(seed)
        self.out = os.path.abspath(out)
        self.env = dict(os.environ)
        # A runtime folder of its own: the single-instance lock of a program the user runs must
        # not refuse the monkey's, nor the other way round.
        runtime = os.path.join(self.out, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.events = 0
        self.pings = 0
        self.slowest_ping = 0.0
        self.hangs = 0
        self.crashes = 0
        self.restarts = 0
        self.restores = 0
        self.study_rounds = 0
        self.reports = []
        self.exit_failures = 0
        self.proc = None

    # --- the X server, the notification area and the program ---

    def start_display(self):
        for n in range(70, 99):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}"):
                break
        self.display_name = f":{n}"
        self.xvfb = subprocess.Popen(["Xvfb", self.display_name, "-screen", "0", "1024x768x24"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["DISPLAY"] = self.display_name
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                break
            time.sleep(0.05)
        time.sleep(0.3)
        self.tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                                      "pixel", "--width", "64", "--height", "24"],
                                     env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def start_program(self):
        log = os.path.join(self.out, "sanitizer")
        env = dict(self.env)
        env["ASAN_OPTIONS"] = f"halt_on_error=1:abort_on_error=0:log_path={log}"
        env["UBSAN_OPTIONS"] = f"halt_on_error=1:print_stacktrace=1:log_path={log}"
        env["LSAN_OPTIONS"] = "print_suppressions=0:suppressions=" + os.path.join(
            os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "lsan.supp")
        self.proc = subprocess.Popen([self.program], env=env, cwd=self.program_dir,
                                     stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.out, "stderr.log"), "a"))
        for _ in range(600):
            if self.main_window() is not None:
                return
            time.sleep(0.05)
        raise SystemExit("monkey: the program showed no window within 30 s")

    def xdo(self, *args):
        return run("xdotool", *args, env=self.env)

    def windows(self):
        """The program's visible top-level windows, with their geometry."""
        found = self.xdo("search", "--onlyvisible", "--pid", str(self.proc.pid), "")
        result = []
        for wid in found.stdout.split():
            geometry = self.xdo("getwindowgeometry", "--shell", wid).stdout
            values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
            try:
                w, h = int(values["WIDTH"]), int(values["HEIGHT"])
                if w > 1 and h > 1:
                    result.append((int(wid), int(values["X"]), int(values["Y"]), w, h))
            except (KeyError, ValueError):
                pass
        return result

    def main_window(self):
        found = self.xdo("search", "--onlyvisible", "--name", "^" + CAPTION + "$")
        ids = found.stdout.split()
        return int(ids[0]) if ids else None

    # --- input ---

    def random_point(self):
        windows = self.windows()
        if not windows:
            return None
        # Dialogs come first: a modal one takes all input anyway.
        wid, x, y, w, h = windows[-1] if self.rng.random() < 0.6 else self.rng.choice(windows)
        return x + self.rng.randrange(w), y + self.rng.randrange(h)

    def event(self):
        kind = self.rng.choices(
            ["click", "right", "double", "drag", "key", "english", "chinese", "tray", "study"],
            weights=[34, 10, 10, 5, 15, 12, 6, 3, 2])[0]
        self.events += 1
        if kind == "tray":
            self.tray_menu()
            return
        if kind == "study":
            self.study_round()
            return
        if kind in ("key", "english", "chinese"):
            if kind == "key":
                self.xdo("key", "--delay", "20", self.rng.choice(KEYS))
            else:
                text = self.rng.choice(ENGLISH if kind == "english" else CHINESE)
                self.xdo("type", "--delay", "15", text)
            return
        point = self.random_point()
        if point is None:
            return
        x, y = point
        self.xdo("mousemove", str(x), str(y))
        if kind == "click":
            self.xdo("click", "1")
        elif kind == "right":
            self.xdo("click", "3")
            time.sleep(0.05)
            self.xdo("key", self.rng.choice(["Escape", "Down", "Down Return", "Down Down Return"]))
        elif kind == "double":
            self.xdo("click", "--repeat", "2", "--delay", "60", "1")
        else:
            to = self.random_point() or point
            self.xdo("mousedown", "1")
            self.xdo("mousemove", str(to[0]), str(to[1]))
            self.xdo("mouseup", "1")

    def click_in(self, wid, x, y, button="1"):
        self.xdo("mousemove", "--window", str(wid), str(x), str(y))
        self.xdo("click", button)
        self.events += 1

    def study_round(self):
        """What random clicks rarely reach: an archive made, opened and marked."""
        main = self.main_window()
        if main is None:
            return
        self.click_in(main, 130, 585)  # the study tab
        self.click_in(main, 58, 44)  # 新建学习档案
        time.sleep(0.3)
        found = self.xdo("search", "--all", "--onlyvisible", "--pid", str(self.proc.pid), "--name",
                         "^学习档案$")
        ids = found.stdout.split()
        if not ids:
            return
        self.study_rounds += 1
        dialog = int(ids[0])
        self.click_in(dialog, 200, 212)  # the theme box
        self.xdo("type", "--delay", "15", self.rng.choice(["GRE", "四级", "a", "theme"]))
        self.click_in(dialog, 200, 250)  # the category box
        self.xdo("key", *(["Down"] * self.rng.randrange(0, 10)), "Return")
        self.click_in(dialog, self.rng.choice([120, 230]), 283)  # an order
        self.click_in(dialog, 378, 235)  # 添加
        time.sleep(0.5)
        self.click_in(dialog, 200, 30)  # the first row
        self.click_in(dialog, 93, 170)  # 选定档案
        time.sleep(0.5)
        for _ in range(self.rng.randrange(1, 6)):
            self.click_in(main, 300, 60 + 25 * self.rng.randrange(1, 18), "3")
            time.sleep(0.1)
            self.xdo("key", *(["Down"] * self.rng.randrange(1, 5)), "Return")

    def tray_icon(self):
        """The centre of the program's icon in the notification area, or None."""
        return tray_icon_centre(self.xdo, self.proc.pid)

    def restore_if_hidden(self):
        """A window hidden to the notification area comes back with a double click there."""
        if self.windows():
            return
        icon = self.tray_icon()
        if icon is not None:
            self.xdo("mousemove", str(icon[0]), str(icon[1]))
            self.xdo("click", "--repeat", "2", "--delay", "60", "1")
            self.restores += 1

    def tray_menu(self):
        icon = self.tray_icon()
        if icon is None:
            return
        self.xdo("mousemove", str(icon[0]), str(icon[1]))
        self.xdo("click", self.rng.choice(["3", "3", "1"]))
        time.sleep(0.1)
        downs = self.rng.randrange(0, 6)
        self.xdo("key", *(["Down"] * downs), "Return")

    def exit_through_tray(self):
        """The learner's way out: 退出 from the icon's menu, then 是. Returns the exit status, or
        None when the program did not end that way."""
        for _ in range(5):
            if self.proc.poll() is not None:
                return self.proc.returncode
            # What a learner closes first: the archive manager (its 关闭 button), message boxes
            # and the About box (Escape).
            pid = str(self.proc.pid)
            for wid in self.xdo("search", "--all", "--onlyvisible", "--pid", pid, "--name",
                                "^学习档案$").stdout.split():
                self.click_in(int(wid), 336, 170)
            main = self.main_window()
            for wid, *_ in self.windows():
                if wid != main:
                    self.xdo("key", "--window", str(wid), "Escape")
            icon = self.tray_icon()
            if icon is None:
                continue
            self.xdo("mousemove", str(icon[0]), str(icon[1]))
            self.xdo("click", "3")
            time.sleep(0.3)
            # The last entry, 退出: Up from the entry under the pointer, or from none, wraps to it.
            self.xdo("key", "--delay", "100", "Up", "Return")
            time.sleep(0.3)
            for wid in self.xdo("search", "--all", "--onlyvisible", "--pid", pid, "--name",
                                "^提示$").stdout.split():
                self.xdo("key", "--window", wid, "Return")  # 是, the default button
                self.xdo("keyup", "Return")  # xdotool gives up its release once the window goes
            try:
                return self.proc.wait(15)
            except subprocess.TimeoutExpired:
                continue
        # What was on the screen, to see why.
        run("import", "-window", "root", os.path.join(self.out, "exit-failed.png"), env=self.env)
        return None

    def answer_no_to_exit(self):
        """The exit question is answered No (Escape in a Yes/No box)."""
        found = self.xdo("search", "--all", "--onlyvisible", "--pid", str(self.proc.pid), "--name",
                         "^提示$")
        for wid in found.stdout.split():
            self.xdo("key", "--window", wid, "Escape")

    # --- health ---

    def ping(self):
        """True when the main thread is back waiting in its event loop within a second.

        Qt's event loop waits in poll() once every pending event is handled (a modal dialog's or a
        menu's loop too), so a thread seen there has answered everything sent so far; a thread
        that is busy or blocked elsewhere for a whole second counts as a hang.
        """
        start = time.monotonic()
        while time.monotonic() - start < 1.0:
            if self.proc.poll() is not None:
                return True  # gone: counted as a crash or an exit elsewhere
            try:
                with open(f"/proc/{self.proc.pid}/syscall") as f:
                    waiting = f.read().split()[:1] == ["7"]  # poll
            except OSError:
                return True
            if waiting:
                self.pings += 1
                self.slowest_ping = max(self.slowest_ping, time.monotonic() - start)
                return True
            time.sleep(0.002)
        return False

    def sanitizer_reports(self):
        """The sanitizer logs that report a fault (not the statistics printed at exit)."""
        reports = []
        for name in os.listdir(self.out):
            if name.startswith("sanitizer"):
                with open(os.path.join(self.out, name), errors="replace") as f:
                    text = f.read()
                if "ERROR:" in text or "runtime error" in text:
                    reports.append(name)
        return reports

    def check_process(self):
        code = self.proc.poll()
        if code is None:
            return
        reports = self.sanitizer_reports()
        if code != 0 or len(reports) > len(self.reports):
            self.crashes += 1
            self.reports = reports
            print(f"monkey: the program ended with {code} after {self.events} events", flush=True)
        else:
            self.restarts += 1  # the exit question was answered Yes by a stray key
        self.start_program()

    # --- the archives afterwards ---

    def check_archives(self):
        study = os.path.join(self.program_dir, "study")
        checked, broken = 0, []
        for name in sorted(os.listdir(study)):
            if not name.lower().startswith("idx_"):
                continue
            checked += 1
            with open(os.path.join(study, name), "rb") as f:
                header = f.read()
            if len(header) != HEADER_SIZE:
                broken.append(f"{name}: header of {len(header)} bytes")
                continue
            total, unlearned, hard = struct.unpack_from("<iii", header, 0)
            data_name = header[304:560].split(b"\0", 1)[0].decode("latin-1")
            try:
                with open(os.path.join(study, data_name), "rb") as f:
                    data = f.read()
            except OSError as error:
                broken.append(f"{name}: data file {data_name}: {error}")
                continue
            records = [data[i:i + RECORD_SIZE] for i in range(0, len(data), RECORD_SIZE)]
            learned = sum(1 for r in records if r[LEARNED_BYTE] != 0)
            marked_hard = sum(1 for r in records if r[HARD_BYTE] != 0)
            if len(records) != total or unlearned != total - learned or hard != marked_hard:
                broken.append(f"{name}: total {total} unlearned {unlearned} hard {hard}; "
                              f"records {len(records)} learned {learned} hard {marked_hard}")
        return checked, broken

    def run(self):
        self.start_display()
        self.start_program()
        began = time.monotonic()
        try:
            while time.monotonic() < self.deadline:
                self.event()
                if self.events % 5 == 0:
                    self.answer_no_to_exit()
                    self.restore_if_hidden()
                if self.events % 10 == 0:
                    self.check_process()
                    if not self.ping():
                        self.hangs += 1
                        print(f"monkey: no answer within 1 s after {self.events} events",
                              flush=True)
                        stacks = run("gdb", "-p", str(self.proc.pid), "-batch", "-ex",
                                     "thread apply all bt", env=self.env).stdout
                        path = os.path.join(self.out, f"hang-{self.hangs}.txt")
                        with open(path, "w") as f:
                            f.write(stacks)
                        print(f"  stacks: {path}", flush=True)
                        self.proc.kill()
                        self.proc.wait()
                        self.start_program()
                self.check_process()
        finally:
            code = self.exit_through_tray()
            if code is None:
                self.exit_failures += 1
                print("monkey: the program did not end through the tray menu's 退出 and 是",
                      flush=True)
                self.proc.send_signal(signal.SIGTERM)
                try:
                    self.proc.wait(10)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
            elif code != 0:
                self.exit_failures += 1
                print(f"monkey: the exit through the tray menu ended with status {code}",
                      flush=True)
            self.tray.kill()
            self.xvfb.kill()
        seconds = time.monotonic() - began
        checked, broken = self.check_archives()
        reports = self.sanitizer_reports()
        print(f"monkey: {self.events} events in {seconds / 60:.1f} min; {self.pings} pings "
              f"answered, the slowest in {self.slowest_ping * 1000:.0f} ms; {self.hangs} hangs; "
              f"{self.crashes} crashes; {len(reports)} sanitizer reports; {self.restarts} "
              f"restarts after an exit; {self.restores} restores from the tray; {self.study_rounds} "
              f"archive rounds; {checked} archives checked, {len(broken)} broken; the exit "
              f"through the tray menu {'failed' if self.exit_failures else 'ended with status 0'}")
        for line in broken:
            print("  " + line)
        for report in reports:
            print(f"  report: {os.path.join(self.out, report)}")
        failed = self.hangs or self.crashes or reports or broken or self.exit_failures
        return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    sys.exit(Monkey(args.program, args.minutes, args.seed, args.out).run())


if __name__ == "__main__":
    main()
