#!/usr/bin/python3
"""The program started again while it runs, as the desktop's menu or a terminal does it, and
launched by D-Bus as desktops that read DBusActivatable do. Each case lays out a fresh program
directory (the program, a small sample dictionary, an empty study folder) and starts the program
on an X server and a private session bus of its own (desktop_session.py, with a stand-in
StatusNotifierItem host so that the window can hide to the notification area):

  started again    while hidden to the notification area, and while shown behind another
                   window: the second process ends with status 0, writes nothing and shows no
                   window; the first window is shown and on top, one process left; the window
                   that was hidden has the keys.
  Activate         Activate, Open and ActivateAction on the name, as a launcher calls them:
                   Activate and Open show the hidden window, an unknown action is an error.
  D-Bus activation a bus with the package's service file in its service folder starts the program
                   for an Activate when nothing owns the name; a second Activate and a start from
                   the terminal reach that process, no second one starts.
  without a bus    DBUS_SESSION_BUS_ADDRESS unset, or naming a bus that is not there: the second
                   start shows the same-instance message and ends with status 1.

    launcher_session.py PROGRAM MKSAMPLE SERVICE_FILE

Exit status 0 when every case held, 1 otherwise; 77 (skipped) when a tool is missing
(scripts/setup installs them all).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from desktop_session import (PATIENCE, SKIP, STATUS_NOTIFIER, Desktop, Program, missing_tools,
                             start, wait_for)
from tray_session import hide

SAME_INSTANCE = "application has the same instance, can't run...close it!"


def read_service(path):
    """The bus name and the program of a D-Bus service file."""
    with open(path, encoding="utf-8") as service:
        text = service.read()
    if not text.startswith("[D-BUS Service]\n"):
        raise SystemExit(f"launcher_session: {path} is no D-Bus service file")
    return dict(re.findall(r"^(\w+)=(.*)$", text, re.M))


class Launcher:
    """What the cases share: the application's bus name and object path, and a program folder."""

    def __init__(self, program_path, mksample, app_id):
        self.program_path = program_path
        self.mksample = mksample
        self.app_id = app_id
        self.object_path = "/" + app_id.replace(".", "/").replace("-", "_")

    def program_dir(self, workdir, name):
        folder = os.path.join(workdir, name)
        os.makedirs(os.path.join(folder, "study"))
        shutil.copy(self.program_path, folder)
        subprocess.run([self.mksample, os.path.join(folder, "Vocabrix.dll")], check=True,
                       stdout=subprocess.DEVNULL)
        return folder

    def call(self, env, method, *args, signature=None):
        """A call on the application's object as a launcher makes it (the bus may start the
        program for it); None when it answered, else the error's name and text."""
        import dbus

        bus = dbus.bus.BusConnection(env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            bus.call_blocking(self.app_id, self.object_path, "org.freedesktop.Application",
                              method, signature, args, timeout=PATIENCE * 2)
            return None
        except dbus.DBusException as error:
            return f"{error.get_dbus_name()}: {error.get_dbus_message()}"
        finally:
            bus.close()

    def owner_pid(self, env):
        import dbus

        bus = dbus.bus.BusConnection(env["DBUS_SESSION_BUS_ADDRESS"])
        try:
            return int(bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                         "s", (self.app_id,)))
        finally:
            bus.close()


def processes_of(program):
    """The ids of the running processes whose executable is `program`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{pid}/exe") == program:
                found.append(int(pid))
        except OSError:
            pass
    return found


def start_again(desktop, program_dir, env=None):
    """The program started once more from `program_dir`, as a terminal or a menu does it."""
    return start([os.path.join(program_dir, "vocabrix")], cwd=program_dir,
                 env=env or desktop.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def handed_over(desktop, program, second, keys=True):
    """The second process ended silently with status 0, never showing a window; the first window
    is shown, has the keys (with `keys`) and is the only program left. A problem or None."""
    deadline = time.monotonic() + PATIENCE
    while second.poll() is None and time.monotonic() < deadline:
        if desktop.search("--pid", str(second.pid)):
            second.kill()
            return "the second start showed a window"
        time.sleep(0.05)
    if second.poll() is None:
        second.kill()
        return "the second start did not end"
    out, err = second.communicate()
    if second.returncode != 0 or out or err:
        return f"the second start ended with status {second.returncode}, saying {out + err!r}"
    window = wait_for(program.main_window, PATIENCE)
    if window is None:
        return "the first window stayed hidden"
    if keys and not wait_for(lambda: desktop.xdo("getwindowfocus").stdout.strip() == window,
                             PATIENCE):
        return "the first window did not get the keys"
    exe = os.path.realpath(f"/proc/{program.process.pid}/exe")
    if processes_of(exe) != [program.process.pid]:
        return f"processes of the program: {processes_of(exe)}"
    return None


def started_again_while_hidden(launcher, desktop, program, program_dir):
    return hide(desktop, program) or handed_over(desktop, program,
                                                 start_again(desktop, program_dir))


def started_again_while_behind_another_window(launcher, desktop, program, program_dir):
    """Another window over the program's, with the keys; the second start brings the program's
    window over it (the last of the root's children is the top of the stack)."""
    from Xlib import X, display

    server = display.Display(desktop.env["DISPLAY"])
    try:
        x, y, width, height = desktop.geometry(program.main_window())
        cover = server.screen().root.create_window(x - 10, y - 10, width + 20, height + 20, 0,
                                                   server.screen().root_depth, X.InputOutput)
        cover.map()
        cover.set_input_focus(X.RevertToParent, X.CurrentTime)
        server.sync()

        def on_top():
            children = server.screen().root.query_tree().children
            ids = [child.id for child in children if child.get_attributes().map_state]
            return ids[-1] if ids else None

        if on_top() != cover.id:
            return "the cover window is not on top"
        # The keys are not checked here: the X server gives them only to a request stamped later
        # than the other window's (here the server's time when it took them), and the program's
        # last event is older. Under a window manager the manager decides, by its own rules.
        problem = handed_over(desktop, program, start_again(desktop, program_dir), keys=False)
        if problem:
            return problem
        window = int(program.main_window())
        # The top-level window may be wrapped by nothing here (no window manager).
        return None if wait_for(lambda: on_top() == window, PATIENCE) else \
            "the program's window stayed under the other window"
    finally:
        server.close()


def activate_open_and_actions(launcher, desktop, program, _):
    for method, signature, args in (("Activate", "a{sv}", ({},)),
                                    ("Open", "asa{sv}", (["file:///tmp/x"], {}))):
        problem = hide(desktop, program)
        if problem:
            return problem
        error = launcher.call(desktop.env, method, *args, signature=signature)
        if error:
            return f"{method} failed: {error}"
        if not wait_for(program.main_window, PATIENCE):
            return f"{method} did not show the hidden window"
    error = launcher.call(desktop.env, "ActivateAction", "quit", [], {}, signature="sava{sv}")
    if not error or not error.startswith("org.freedesktop.DBus.Error.InvalidArgs"):
        return f"an unknown action answered {error!r}"
    return None if program.running() else "an unknown action ended the program"


def without_a_bus(address):
    def case(launcher, desktop, program, program_dir):
        env = {k: v for k, v in desktop.env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        if address:
            env["DBUS_SESSION_BUS_ADDRESS"] = address
        second = start_again(desktop, program_dir, env)
        box = wait_for(lambda: [w for w in desktop.search("--pid", str(second.pid))
                                if desktop.xdo("getwindowname", w).stdout.strip() == "vocabrix"],
                       PATIENCE)
        if not box:
            second.kill()
            return "no same-instance message"
        desktop.xdo("windowactivate", "--sync", box[0])
        desktop.key("Return")
        try:
            second.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            second.kill()
            return "the second start did not end after the message"
        if second.returncode != 1:
            return f"the second start ended with status {second.returncode}"
        return None if program.running() else "the first program ended"
    return case


def dbus_activation(launcher, workdir, service_file):
    """A desktop of its own whose bus starts programs from a service folder holding the package's
    service file, its program pointed at a program folder of the case's."""
    program_dir = launcher.program_dir(workdir, "activated")
    services = os.path.join(workdir, "services")
    os.makedirs(services)
    with open(service_file, encoding="utf-8") as source:
        text = source.read()
    text = re.sub(r"^Exec=.*$", "Exec=" + os.path.join(program_dir, "vocabrix"), text, flags=re.M)
    with open(os.path.join(services, launcher.app_id + ".service"), "w", encoding="utf-8") as out:
        out.write(text)
    config = os.path.join(workdir, "session.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write(f"""<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir={workdir}</listen>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
    desktop = Desktop(os.path.join(workdir, "activation"), STATUS_NOTIFIER, bus_config=config)
    program = os.path.realpath(os.path.join(program_dir, "vocabrix"))
    try:
        if processes_of(program):
            return "the program runs before the call"
        error = launcher.call(desktop.env, "Activate", {}, signature="a{sv}")
        if error:
            return f"Activate through the bus failed: {error}"
        started = processes_of(program)
        if len(started) != 1:
            return f"the bus started {started}"
        if launcher.owner_pid(desktop.env) != started[0]:
            return f"the name's owner is {launcher.owner_pid(desktop.env)}, not {started[0]}"
        if not wait_for(lambda: [w for w in desktop.search("--pid", str(started[0]))
                                 if desktop.geometry(w)[2:] == (720, 600)], PATIENCE):
            return "the started program showed no window"
        error = launcher.call(desktop.env, "Activate", {}, signature="a{sv}")
        second = start_again(desktop, program_dir)
        try:
            out, err = second.communicate(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            second.kill()
            return "the start from the terminal did not end"
        if error or second.returncode != 0 or out or err:
            return (f"a second Activate answered {error!r}; the terminal's start "
                    f"{second.returncode} {out + err!r}")
        time.sleep(1)
        return None if processes_of(program) == started else \
            f"processes after the second launch: {processes_of(program)}"
    finally:
        for pid in processes_of(program):
            os.kill(pid, 9)
        desktop.close()


CASES = [
    ("hidden to the notification area, started again", started_again_while_hidden),
    ("behind another window, started again", started_again_while_behind_another_window),
    ("Activate and Open show the hidden window, an unknown action is an error",
     activate_open_and_actions),
    ("no session bus: the same-instance message, status 1", without_a_bus(None)),
    ("an unreachable session bus: the same-instance message, status 1",
     without_a_bus("unix:path=/nonexistent/vocabrix-bus")),
]


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    missing = missing_tools(STATUS_NOTIFIER)
    if missing:
        print(f"launcher_session: missing {', '.join(missing)} (scripts/setup installs them)")
        return SKIP
    program_path, mksample, service_file = map(os.path.abspath, sys.argv[1:4])
    app_id = read_service(service_file)["Name"]
    launcher = Launcher(program_path, mksample, app_id)
    failures = []

    def report(name, problem):
        print(f"FAIL {name}: {problem}" if problem else f"ok   {name}", flush=True)
        if problem:
            failures.append(name)

    with tempfile.TemporaryDirectory() as workdir:
        desktop = Desktop(workdir, STATUS_NOTIFIER)
        try:
            for number, (name, case) in enumerate(CASES):
                program_dir = launcher.program_dir(workdir, f"program{number}")
                program = Program(desktop, program_dir)
                try:
                    problem = case(launcher, desktop, program, program_dir)
                finally:
                    program.stop()
                report(name, problem)
        finally:
            desktop.close()
        name = "D-Bus activation through the service file starts one program"
        report(name, dbus_activation(launcher, workdir, service_file))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
