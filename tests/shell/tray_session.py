#!/usr/bin/python3
"""The program as a learner meets it on the three kinds of Linux desktop: with an XEmbed
notification area (older panels; here trayer), with a StatusNotifierItem host (KDE Plasma,
Ubuntu's GNOME, most panels; here a stand-in watcher on a private session bus) and with none
(plain GNOME). Every case lays out a fresh program directory (the program, a small sample
dictionary, an empty study folder), starts the program on an X server of its own
(desktop_session.py) and drives it with real X input, D-Bus calls as a host makes them, and the
close request a window manager sends:

  xembed          退出 from the icon's menu and 是 ends the program (status 0, so no sanitizer
                  report either), 否 keeps it; a double click and a single click on the icon bring
                  back the hidden window, a click on the icon keeps the shown one; the window
                  manager's close hides the window to the area; the area going away shows it.
  statusnotifier  the icon registers with the host, its tooltip names the program; Activate (a
                  left click) brings back the hidden window and keeps the shown one; ContextMenu
                  (a right click) shows the menu where the host asks for it, whose 退出 and 是
                  end the program; the host going away, or its watcher, shows the window; a
                  watcher that restarts gets the icon again; the exit question and the About
                  box open over the window wherever it was moved, at the screen's centre while
                  it is hidden.
                  A panel that hangs (its watcher answers nothing, with the window hidden or
                  from the start) and a session bus that stops answering never keep the window
                  from a close: it asks the exit question, or hides to the host heard last, at
                  once; once the watcher answers again, the icon registers and the close hides.
  xembed and statusnotifier also start the area 3 s after the program, as at a login where the
                  program comes up before the panel: until then the hide button leaves the
                  window on the screen, then it hides to the area, and the icon works.
  none            the hide button leaves the window on the screen; a right click on the caption
                  band opens the menu: 关于 shows the About box, 退出 and 是 end the program; the
                  window manager's close asks the exit question (否 keeps the program).

    tray_session.py PROGRAM MKSAMPLE [xembed|statusnotifier|none]   (default xembed)

Exit status 0 when every case held, 1 otherwise; 77 (skipped) when a tool is missing
(scripts/setup installs them all).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from desktop_session import (NO_AREA, PATIENCE, SKIP, STATUS_NOTIFIER, XEMBED, Desktop,
                             Program, missing_tools, wait_for)

ABOUT_CAPTION = "关于【Vocabrix英语】"


def hide(desktop, program):
    """The hide button, top right; returns a problem or None once the window is hidden."""
    x, y, width, _ = desktop.geometry(program.main_window())
    desktop.click(x + width - 14, y + 14, "1")
    if not wait_for(lambda: program.main_window() is None, PATIENCE):
        return "the hide button did not hide the window"
    return None


def shown_again(program):
    return wait_for(program.main_window, PATIENCE) is not None


def answer(desktop, program, key):
    box = wait_for(lambda: program.windows_named("提示"), PATIENCE)
    if not box:
        return "no exit question"
    desktop.xdo("windowactivate", "--sync", box[0])
    desktop.key(key)
    return None


def ended_with_status_0(program):
    try:
        code = program.process.wait(PATIENCE)
    except subprocess.TimeoutExpired:
        return "the program did not end after 是"
    if code != 0:
        return f"the program ended with status {code}: {program.process.stderr.read()}"
    return None


def kept_running(program, what):
    time.sleep(1)
    if not program.running():
        return f"the program ended ({program.process.returncode}) after {what}"
    return None


def menu_then(desktop, program, *keys):
    """Once the menu is shown, the keys; a problem or None."""
    if not wait_for(program.menu, PATIENCE):
        return "no menu"
    time.sleep(0.2)
    desktop.key(*keys)
    return None


def click_icon(desktop, program, button, repeat=1):
    icon = wait_for(program.tray_icon, PATIENCE)
    if icon is None:
        return "the icon never appeared in the notification area"
    desktop.click(icon[0], icon[1], button, repeat)
    return None


# Each case takes the desktop and a started program and returns a problem, or None.

def xembed_exit(hide_first, key, expect_exit):
    def case(desktop, program):
        # 退出 is the menu's last entry: Up from the top wraps to it.
        problem = ((hide_first and hide(desktop, program)) or click_icon(desktop, program, "3")
                   or menu_then(desktop, program, "Up", "Return")
                   or answer(desktop, program, key))
        if problem:
            return problem
        return ended_with_status_0(program) if expect_exit else kept_running(program, "否")
    return case


def xembed_clicks_restore(desktop, program):
    before = desktop.geometry(program.main_window())
    for name, repeat in (("a double click", 2), ("a single click", 1)):
        problem = hide(desktop, program) or click_icon(desktop, program, "1", repeat)
        if problem:
            return problem
        if not shown_again(program):
            return f"{name} on the icon did not bring the window back"
        if desktop.geometry(program.main_window()) != before:
            return f"{name} brought the window back elsewhere"
    problem = click_icon(desktop, program, "1")
    time.sleep(1)
    return problem or (None if program.main_window() else "a click hid the shown window")


def xembed_window_manager_close(desktop, program):
    if not wait_for(program.tray_icon, PATIENCE):
        return "the icon never appeared in the notification area"
    if not desktop.close_window(program.main_window()):
        return "the window takes no close request"
    if not wait_for(lambda: program.main_window() is None, PATIENCE):
        return "the close request did not hide the window"
    if program.windows_named("提示"):
        return "the close request asked the exit question"
    problem = kept_running(program, "the close request") or click_icon(desktop, program, "1")
    return problem or (None if shown_again(program) else "the icon did not bring it back")


def area_goes_away(take_away):
    """A case: the window hidden, then `take_away(desktop)`; the window must come back. The area
    is started afresh for the next case."""
    def case(desktop, program, *_):
        problem = hide(desktop, program)
        if problem:
            return problem
        take_away(desktop)
        try:
            return None if shown_again(program) else "the window stayed hidden"
        finally:
            desktop.stop_area()
            desktop.start_area()
    return case


def with_item(case):
    """A case on a StatusNotifierItem host, given the program's registered item (a python-dbus
    interface) and the properties of that object."""
    def run(desktop, program):
        if not wait_for(lambda: desktop.items, PATIENCE):
            return "no item registered with the host"
        return case(desktop, program, *desktop.status_notifier_item(desktop.items[-1]))
    return run


@with_item
def sni_activate(desktop, program, item, properties):
    tooltip = properties.Get("org.kde.StatusNotifierItem", "ToolTip")
    if str(tooltip[2]) != "Vocabrix英语":
        return f"the tooltip reads {tooltip[2]!r}"
    before = desktop.geometry(program.main_window())
    problem = hide(desktop, program)
    if problem:
        return problem
    item.Activate(0, 0)
    if not shown_again(program):
        return "Activate did not bring the window back"
    if desktop.geometry(program.main_window()) != before:
        return "Activate brought the window back elsewhere"
    item.Activate(0, 0)
    time.sleep(1)
    return None if program.main_window() else "Activate hid the shown window"


@with_item
def sni_context_menu_exit(desktop, program, item, _):
    problem = hide(desktop, program)
    if problem:
        return problem
    item.ContextMenu(0, 0)
    problem = menu_then(desktop, program, "Up", "Return") or answer(desktop, program, "Return")
    return problem or ended_with_status_0(program)


def area_starts_late(case):
    """A case whose notification area starts 3 s after the program."""
    case.late = True
    return case


@area_starts_late
def late_area(desktop, program):
    problem = no_area_hide_button(desktop, program)
    if problem:
        return "before the area came: " + problem
    time.sleep(max(0.0, program.started + 3 - time.monotonic()))
    desktop.start_area()
    if desktop.area == STATUS_NOTIFIER:
        if not wait_for(lambda: desktop.items, PATIENCE):
            return "the item never registered with the host that came later"
        item, _ = desktop.status_notifier_item(desktop.items[-1])
        restore, open_menu = (lambda: item.Activate(0, 0)), (lambda: item.ContextMenu(0, 0))
    else:
        restore = lambda: click_icon(desktop, program, "1")  # noqa: E731
        open_menu = lambda: click_icon(desktop, program, "3")  # noqa: E731
        if not wait_for(program.tray_icon, PATIENCE):
            return "the icon never appeared in the area that came later"
    problem = hide(desktop, program) or restore()
    if problem:
        return problem
    if not shown_again(program):
        return "the icon did not bring the window back"
    problem = (hide(desktop, program) or open_menu() or menu_then(desktop, program, "Up", "Return")
               or answer(desktop, program, "Return"))
    return problem or ended_with_status_0(program)


@with_item
def sni_watcher_restarts(desktop, program, *_):
    desktop.stop_area()
    desktop.items.clear()
    desktop.start_area()
    if not wait_for(lambda: desktop.items, PATIENCE):
        return "the item did not register with the watcher that came back"
    item, _ = desktop.status_notifier_item(desktop.items[-1])
    problem = hide(desktop, program)
    if problem:
        return problem
    item.Activate(0, 0)
    return None if shown_again(program) else "Activate did not bring the window back"


def close_asks_and_keeps(desktop, program):
    """The window manager's close asks the exit question, answered 否; a problem or None."""
    if not desktop.close_window(program.main_window()):
        return "the window takes no close request"
    problem = answer(desktop, program, "Escape")
    if problem:
        return "the close request: " + problem
    if not wait_for(lambda: not program.windows_named("提示"), PATIENCE):
        return "否 left the exit question open"
    return kept_running(program, "否") or (None if program.main_window() else "否 hid the window")


def close_hides_and_activate_restores(desktop, program):
    if not desktop.close_window(program.main_window()):
        return "the window takes no close request"
    if not wait_for(lambda: program.main_window() is None, PATIENCE):
        return "the close request did not hide the window"
    item, _ = desktop.status_notifier_item(desktop.items[-1])
    item.Activate(0, 0)
    return None if shown_again(program) else "Activate did not bring the window back"


def item_registers_again(desktop, program):
    count = len(desktop.items)
    if not wait_for(lambda: len(desktop.items) > count, PATIENCE):
        return "the item did not register with the watcher that answers again"
    return None


@with_item
def sni_watcher_falls_silent(desktop, program, *_):
    """The panel hangs with the window hidden: its host goes away and its watcher answers nothing.
    The window comes back, a close asks the exit question without waiting for the watcher; when
    the watcher answers again, with its host, the close hides to it."""
    problem = hide(desktop, program)
    if problem:
        return problem
    desktop.silence_area()
    if not shown_again(program):
        return "the window stayed hidden behind the silent watcher"
    problem = close_asks_and_keeps(desktop, program)
    if problem:
        return "with the watcher silent, " + problem
    desktop.silence_area()
    return item_registers_again(desktop, program) or close_hides_and_activate_restores(desktop,
                                                                                     program)


def silent_at_start(case):
    """A case whose StatusNotifierItem watcher is silent when the program starts."""
    case.silent = True
    return case


@silent_at_start
def sni_watcher_silent_from_the_start(desktop, program):
    problem = close_asks_and_keeps(desktop, program) or no_area_hide_button(desktop, program)
    if problem:
        return "with the watcher silent, " + problem
    desktop.silence_area()
    return item_registers_again(desktop, program) or close_hides_and_activate_restores(desktop,
                                                                                     program)


@with_item
def sni_bus_stops(desktop, program, *_):
    """The session bus stops answering: the close hides to the host heard last, at once, and the
    icon brings the window back once the bus answers again."""
    desktop.stop_bus()
    try:
        if not desktop.close_window(program.main_window()):
            return "the window takes no close request"
        if not wait_for(lambda: program.main_window() is None, PATIENCE):
            return "the close request did not hide the window while the bus was stopped"
    finally:
        desktop.resume_bus()
    item, _ = desktop.status_notifier_item(desktop.items[-1])
    item.Activate(0, 0)
    return None if shown_again(program) else "Activate did not bring the window back"


def menu_geometry(desktop, program):
    menus = wait_for(program.menu, PATIENCE)
    return desktop.geometry(menus[0]) if menus else None


def touches_at_a_corner(rect, point, slack=2):
    x, y, width, height = rect
    return any(abs(cx - point[0]) <= slack and abs(cy - point[1]) <= slack
               for cx in (x, x + width) for cy in (y, y + height))


@with_item
def sni_context_menu_where_asked(desktop, program, item, _):
    """ContextMenu(x, y) opens the menu with a corner at (x, y), wholly on the screen, wherever
    the pointer is."""
    rows = [("a panel at the top left", (300, 200)),
            ("a panel at the bottom right", (1000, 740)),
            ("the middle of the screen", (512, 384))]
    problem = hide(desktop, program)
    if problem:
        return problem
    for name, point in rows:
        desktop.xdo("mousemove", "--sync", "40", "600")  # the pointer elsewhere
        item.ContextMenu(*point)
        menu = menu_geometry(desktop, program)
        if menu is None:
            return f"{name}: no menu"
        desktop.key("Escape")
        if not wait_for(lambda: not program.menu(), PATIENCE):
            return f"{name}: Escape did not close the menu"
        x, y, width, height = menu
        if not touches_at_a_corner(menu, point):
            return f"{name}: asked at {point}, the menu is at ({x}, {y}), {width} x {height}"
        if x < 0 or y < 0 or x + width > 1024 or y + height > 768:
            return f"{name}: the menu at ({x}, {y}), {width} x {height} leaves the screen"
    return None


def centre(rect):
    x, y, width, height = rect
    return x + width / 2, y + height / 2


def exit_question_geometry(desktop, program, open_menu):
    """The menu opened by `open_menu()`, 退出: the exit question's geometry; it is answered 否."""
    problem = open_menu() or menu_then(desktop, program, "Up", "Return")
    if problem:
        return problem, None
    box = wait_for(lambda: program.windows_named("提示"), PATIENCE)
    if not box:
        return "no exit question", None
    geometry = desktop.geometry(box[0])
    desktop.xdo("windowactivate", "--sync", box[0])
    desktop.key("Escape")
    if not wait_for(lambda: not program.windows_named("提示"), PATIENCE):
        return "否 left the exit question open", None
    return kept_running(program, "否"), geometry


def about_box_geometry(desktop, program, open_menu):
    """The menu opened by `open_menu()`, 关于: the About box's geometry; it is closed again."""
    problem = open_menu() or menu_then(desktop, program, "Up", "Up", "Return")
    if problem:
        return problem, None
    about = wait_for(lambda: program.windows_named(ABOUT_CAPTION), PATIENCE)
    if not about:
        return "关于 showed no About box", None
    geometry = desktop.geometry(about[0])
    if not desktop.close_window(about[0]):
        return "the About box takes no close request", None
    if not wait_for(lambda: not program.windows_named(ABOUT_CAPTION), PATIENCE):
        return "the About box did not close", None
    return None, geometry


@with_item
def sni_boxes_over_the_window(desktop, program, item, _):
    """The window dragged by its caption band to each place, the exit question (or the About
    box) asked from the caption band's menu and from the icon's; it opens centred over the
    window, or at the screen's centre while the window is hidden."""
    caption = lambda: caption_menu(desktop, program)  # noqa: E731
    icon = lambda: item.ContextMenu(900, 20)  # noqa: E731
    rows = [("moved to the top left, the caption band's 退出", (10, 10), caption,
             exit_question_geometry),
            ("moved to the bottom right, the icon's 退出", (300, 160), icon,
             exit_question_geometry),
            ("moved to the top left again, the icon's 关于", (10, 10), icon, about_box_geometry),
            ("hidden, the icon's 退出", None, icon, exit_question_geometry)]
    for name, place, open_menu, box_geometry in rows:
        if place is None:
            problem = hide(desktop, program)
            if problem:
                return problem
            expected = (512, 384)
        else:
            x, y, _, _ = desktop.geometry(program.main_window())
            desktop.drag((x + 300, y + 12), (place[0] + 300, place[1] + 12))
            window = desktop.geometry(program.main_window())
            if window[:2] != place:
                return f"{name}: dragged to {place}, the window is at {window[:2]}"
            expected = centre(window)
        problem, box = box_geometry(desktop, program, open_menu)
        if problem:
            return f"{name}: {problem}"
        # Qt leaves room above a box for the title bar a window manager would add (up to 40
        # pixels); this desktop has none.
        if max(abs(a - b) for a, b in zip(centre(box), expected)) > 48:
            return f"{name}: the box at {box}, centred at {centre(box)}, not {expected}"
        if place is not None and not inside(box, window):
            return f"{name}: the box at {box} is not over the window at {window}"
    return None


def inside(rect, outer):
    x, y, width, height = rect
    ox, oy, owidth, oheight = outer
    return ox <= x and oy <= y and x + width <= ox + owidth and y + height <= oy + oheight


def no_area_hide_button(desktop, program):
    x, y, width, _ = desktop.geometry(program.main_window())
    desktop.click(x + width - 14, y + 14, "1")
    time.sleep(1)
    # Minimised: a window manager would iconify it; this desktop has none, so it stays.
    return None if program.main_window() else "the hide button hid the window out of reach"


def caption_menu(desktop, program, *keys):
    """A right click on the caption band, then `keys` on the menu; a problem or None."""
    x, y, _, _ = desktop.geometry(program.main_window())
    desktop.click(x + 200, y + 12, "3")
    return menu_then(desktop, program, *keys) if keys else None


def no_area_caption_menu(desktop, program):
    problem = caption_menu(desktop, program, "Up", "Up", "Return")  # 关于
    if problem:
        return problem
    about = wait_for(lambda: program.windows_named(ABOUT_CAPTION), PATIENCE)
    if not about:
        return "关于 showed no About box"
    if not desktop.close_window(about[0]):
        return "the About box takes no close request"
    if not wait_for(lambda: not program.windows_named(ABOUT_CAPTION), PATIENCE):
        return "the About box did not close"
    problem = caption_menu(desktop, program, "Up", "Return") or answer(desktop, program, "Return")
    return problem or ended_with_status_0(program)


def no_area_window_manager_close(desktop, program):
    for key, expect_exit in (("Escape", False), ("Return", True)):
        if not desktop.close_window(program.main_window()):
            return "the window takes no close request"
        problem = answer(desktop, program, key)
        if problem:
            return problem
        if not expect_exit:
            problem = kept_running(program, "否")
            if problem or not program.main_window():
                return problem or "否 left the window hidden"
    return ended_with_status_0(program)


CASES = {
    XEMBED: [
        ("window shown, 退出, 是", xembed_exit(False, "Return", True)),
        ("window hidden to the tray, 退出, 是", xembed_exit(True, "Return", True)),
        ("window shown, 退出, 否", xembed_exit(False, "Escape", False)),
        ("double and single clicks bring the window back, a click keeps it",
         xembed_clicks_restore),
        ("the window manager's close hides to the tray", xembed_window_manager_close),
        ("the area goes away: the hidden window is shown",
         area_goes_away(Desktop.stop_area)),
        ("the area starts 3 s after the program: the hide button hides to it", late_area),
    ],
    STATUS_NOTIFIER: [
        ("the tooltip; Activate brings the window back, keeps it shown", sni_activate),
        ("ContextMenu shows the menu: 退出, 是", sni_context_menu_exit),
        ("the host goes away: the hidden window is shown",
         with_item(area_goes_away(Desktop.drop_host))),
        ("the watcher goes away: the hidden window is shown",
         with_item(area_goes_away(Desktop.stop_area))),
        ("the watcher restarts: the item registers again", sni_watcher_restarts),
        ("the host starts 3 s after the program: the item registers, Activate and ContextMenu",
         late_area),
        ("ContextMenu(x, y) opens the menu at (x, y)", sni_context_menu_where_asked),
        ("the exit question and the About box open over the moved window",
         sni_boxes_over_the_window),
        ("the watcher falls silent: the window comes back, the close asks without waiting",
         sni_watcher_falls_silent),
        ("a watcher silent from the start: the close asks; the item registers once it answers",
         sni_watcher_silent_from_the_start),
        ("the session bus stops answering: the close hides at once", sni_bus_stops),
    ],
    NO_AREA: [
        ("the hide button keeps the window within reach", no_area_hide_button),
        ("the caption band's menu: 关于, then 退出, 是", no_area_caption_menu),
        ("the window manager's close asks: 否, then 是", no_area_window_manager_close),
    ],
}


def main():
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] not in CASES):
        print(__doc__, file=sys.stderr)
        return 2
    area = sys.argv[3] if len(sys.argv) == 4 else XEMBED
    missing = missing_tools(area)
    if missing:
        print(f"tray_session: missing {', '.join(missing)} (scripts/setup installs them)")
        return SKIP
    program_path, mksample = map(os.path.abspath, sys.argv[1:3])
    failures = []
    with tempfile.TemporaryDirectory() as workdir:
        # Plain GNOME has no notification area; its Qt theme words some buttons its own way.
        desktop = Desktop(workdir, area, "GNOME" if area == NO_AREA else "")
        try:
            for number, (name, case) in enumerate(CASES[area]):
                program_dir = os.path.join(workdir, f"program{number}")
                os.makedirs(os.path.join(program_dir, "study"))
                shutil.copy(program_path, program_dir)
                subprocess.run([mksample, os.path.join(program_dir, "Vocabrix.dll")], check=True,
                               stdout=subprocess.DEVNULL)
                desktop.items.clear()  # the items of programs before this one
                if getattr(case, "late", False):
                    desktop.stop_area()  # the case starts it
                elif getattr(case, "silent", False):
                    desktop.stop_area()
                    desktop.start_area(silent=True)
                program = None
                try:
                    # A silent watcher must not hold the window back either.
                    program = Program(desktop, program_dir,
                                      PATIENCE if getattr(case, "silent", False) else 30)
                    problem = case(desktop, program)
                except SystemExit as error:
                    problem = str(error)
                finally:
                    if program is not None:
                        program.stop()
                    if desktop.area_process is None or desktop.silent:
                        desktop.stop_area()
                        desktop.start_area()
                print(f"FAIL {name}: {problem}" if problem else f"ok   {name}", flush=True)
                if problem:
                    failures.append(name)
        finally:
            desktop.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
