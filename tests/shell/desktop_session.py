"""An X desktop of the tests' own, to meet the program as a learner does.

Desktop starts an X server (Xvfb), a private session bus (dbus-daemon) and, as asked, one kind of
notification area: an XEmbed area (trayer), a StatusNotifierItem host (the stand-in
status_notifier_watcher.py on the private bus), or none. Program starts the program on it. Both
drive and watch it through the X server with xdotool, and send what a window manager sends.
Everything started is ended by close() and stop().
"""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

CAPTION = "Vocabrix英语"
SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
XEMBED, STATUS_NOTIFIER, NO_AREA = "xembed", "statusnotifier", "none"
# How long the program may take to answer a click, a call or a key, in seconds: generous, for a
# loaded machine and for the sanitized program.
PATIENCE = 20


_prctl = ctypes.CDLL(None, use_errno=True).prctl
PR_SET_PDEATHSIG = 1


def _ends_with_us():
    """In a child before it runs: the child is killed when this script ends, however it ends (a
    timeout of ctest's kills the script, not what it started)."""
    _prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def start(args, **kwargs):
    return subprocess.Popen(args, preexec_fn=_ends_with_us, **kwargs)


def wait_for(predicate, seconds, step=0.05):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return None


def missing_tools(area):
    """What this machine lacks for a desktop with `area` (scripts/setup installs it all)."""
    tools = ["Xvfb", "xdotool", "dbus-daemon"] + (["trayer"] if area == XEMBED else [])
    missing = [tool for tool in tools if shutil.which(tool) is None]
    for module in ["Xlib"] + (["dbus", "gi"] if area == STATUS_NOTIFIER else []):
        try:
            __import__(module)
        except ImportError:
            missing.append("python3 module " + module)
    return missing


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
    """Xvfb, a private session bus and the notification area `area` (XEMBED, STATUS_NOTIFIER or
    NO_AREA). `desktop_name` becomes XDG_CURRENT_DESKTOP, which picks Qt's desktop theme;
    `bus_config` is the bus's configuration file (the standard session bus's without it)."""

    def __init__(self, workdir, area, desktop_name="", bus_config=None):
        self.area = area
        self.area_process = None
        self.silent = False
        self.items = []  # "NAME PATH" of each item the watcher registered
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "DESKTOP_SESSION",
                                 "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID")}
        self.env["XDG_CURRENT_DESKTOP"] = desktop_name
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime  # the single-instance lock of this session only
        read, write = os.pipe()
        # Without auto-repeat (-r): on a loaded machine xdotool's release of a key can come later
        # than the server's repeat delay, and the repeated key then answers what opens next.
        # Without a reset (-noreset): with no area, nothing stays connected between two programs,
        # and a server that resets when its last client leaves refuses the next program for a
        # moment (it then ends with "could not connect to display").
        self.xvfb = start(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-r", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as displayfd:
            self.env["DISPLAY"] = ":" + displayfd.readline().strip()
        # A bus of this session only: the machine's own session bus may have a host of its own.
        self.bus = start(
            ["dbus-daemon", f"--config-file={bus_config}" if bus_config else "--session",
             "--nofork", "--print-address=1"],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        try:
            self.start_area()
        except BaseException:
            self.close()
            raise

    def start_area(self, silent=False):
        """Starts the notification area; a StatusNotifierItem watcher that is `silent` answers no
        call until silence_area()."""
        self.silent = silent
        if self.area == XEMBED:
            self.area_process = start(
                ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                 "64", "--height", "24", "--SetDockType", "true"],
                env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not wait_for(lambda: self.search("--class", "trayer"), PATIENCE):
                raise SystemExit("desktop_session: trayer showed no window")
        elif self.area == STATUS_NOTIFIER:
            self.area_process = start(
                [sys.executable, os.path.join(HERE, "status_notifier_watcher.py")]
                + (["--silent"] if silent else []),
                env=self.env, stdout=subprocess.PIPE, text=True)
            if self.area_process.stdout.readline().strip() != "ready":
                raise SystemExit("desktop_session: the stand-in watcher did not start")
            threading.Thread(target=self._read_items, args=(self.area_process.stdout,),
                             daemon=True).start()

    def _read_items(self, stream):
        for line in stream:
            if line.startswith("item "):
                self.items.append(line.split(None, 1)[1].strip())

    def stop_area(self):
        """The notification area goes away, as when its panel quits."""
        if self.area_process is not None:
            self.area_process.terminate()
            self.area_process.wait()
            self.area_process = None

    def drop_host(self):
        """The StatusNotifierItem host goes away; its watcher stays."""
        self.area_process.send_signal(signal.SIGUSR1)

    def silence_area(self):
        """The StatusNotifierItem watcher falls silent, its host gone, as a panel that hangs; called
        again, it answers again, with its host."""
        self.silent = not self.silent
        self.area_process.send_signal(signal.SIGUSR2)

    def stop_bus(self):
        """The session bus stops answering anyone (until resume_bus())."""
        self.bus.send_signal(signal.SIGSTOP)

    def resume_bus(self):
        self.bus.send_signal(signal.SIGCONT)

    def close(self):
        self.resume_bus()
        self.stop_area()
        for process in (self.bus, self.xvfb):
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

    def drag(self, start, end):
        """The left button pressed at `start`, moved to `end` and released there."""
        self.xdo("mousemove", "--sync", *map(str, start))
        self.xdo("mousedown", "1")
        for step in (1, 2, 3, 4):
            point = (a + (b - a) * step // 4 for a, b in zip(start, end))
            self.xdo("mousemove", "--sync", *map(str, point))
            time.sleep(0.05)
        self.xdo("mouseup", "1")

    def click(self, x, y, button, repeat=1):
        # A menu takes a click only after the pointer has moved over it: come from a little way off.
        self.xdo("mousemove", "--sync", str(x - 8), str(y))
        self.xdo("mousemove", "--sync", str(x), str(y))
        time.sleep(0.1)
        self.xdo("click", "--repeat", str(repeat), "--delay", "60", button)

    def key(self, *keys):
        self.xdo("key", "--delay", "100", *keys)
        # xdotool gives up between press and release when the press destroys the window it was
        # sent to (a menu, a question): the server would then repeat the held key into whatever
        # comes next. A key that is up already stays up.
        self.xdo("keyup", *dict.fromkeys(keys))

    def close_window(self, window):
        """What a window manager sends for Alt+F4 or its close button: WM_DELETE_WINDOW (ICCCM),
        to a window that takes part in that protocol. False when the window does not."""
        from Xlib import X, display, protocol

        server = display.Display(self.env["DISPLAY"])
        try:
            target = server.create_resource_object("window", int(window))
            protocols = server.intern_atom("WM_PROTOCOLS")
            delete = server.intern_atom("WM_DELETE_WINDOW")
            if delete not in (target.get_wm_protocols() or []):
                return False
            target.send_event(protocol.event.ClientMessage(
                window=target, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
            server.sync()  # the server has taken it before this connection closes
            return True
        finally:
            server.close()

    def status_notifier_item(self, name_and_path):
        """The registered item ("NAME PATH"), as a host calls it on the private bus: its
        org.kde.StatusNotifierItem interface and its properties (python-dbus interfaces)."""
        import dbus

        name, path = name_and_path.split()
        bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        item = bus.get_object(name, path, introspect=False)
        return (dbus.Interface(item, "org.kde.StatusNotifierItem"),
                dbus.Interface(item, "org.freedesktop.DBus.Properties"))


class Program:
    """The program started in `program_dir` on `desktop`; it must show its window within
    `patience` seconds (30 unless told)."""

    def __init__(self, desktop, program_dir, patience=30):
        self.desktop = desktop
        self.started = time.monotonic()
        self.process = start([os.path.join(program_dir, "vocabrix")], cwd=program_dir,
                             env=desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True)
        if not wait_for(self.main_window, patience):
            self.stop()
            raise SystemExit(f"desktop_session: the program showed no window within {patience} s")

    def windows(self, *args):
        return self.desktop.search("--pid", str(self.process.pid), *args)

    def windows_named(self, title):
        # xdotool's --name also matches every window whose WM_NAME is empty (the icon's own
        # window in an XEmbed area): each is checked by its name.
        return [window for window in self.windows("--name", "^" + title + "$")
                if self.desktop.xdo("getwindowname", window).stdout.rstrip("\n") == title]

    def main_window(self):
        # The menu bears the caption too.
        for window in self.windows_named(CAPTION):
            if self.desktop.geometry(window)[2:] == (720, 600):
                return window
        return None

    def menu(self):
        """The program's pop-up menu while it is shown."""
        main = self.main_window()
        return [w for w in self.windows() if w != main and self.desktop.geometry(w)[3] > 40]

    def tray_icon(self):
        return tray_icon_centre(self.desktop.xdo, self.process.pid)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
