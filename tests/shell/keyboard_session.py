#!/usr/bin/python3
"""The learner's daily routine with the keyboard alone, on the real program (an X server of the
tests' own, desktop_session.py) with a small sample dictionary and no voice library, so that a
word spoken shows as the program's note that the voice library is missing. Every key goes
through the X server, typed by xdotool at full speed, to whatever has the focus:

  start            the search box has the keys: "cargo" typed at once leaves one row.
  Down, Enter      the grid's row is spoken; Enter closes the note.
  Ctrl+2           the study view shows; Enter there, with nothing chosen, speaks nothing.
  Ctrl+1           the word library shows again as it was; Down, Ctrl+P speak the row.
  Ctrl+F, Enter    back in the search box, Enter speaks the highlighted word from there.

    keyboard_session.py PROGRAM MKSAMPLE [SCREENSHOT.png]

With SCREENSHOT, the screen is saved (ImageMagick's import) with the grid focused. Exit status
0 when every step held, 1 otherwise; 77 (skipped) when a tool is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from desktop_session import NO_AREA, PATIENCE, SKIP, Desktop, Program, missing_tools, wait_for

# Places in the main window, as it lays out its views (the view frame at (6, 30)).
CATEGORY_MENU = (16, 130, 120, 200)  # inside the word library's category menu
GRID_ROWS_2_TO_7 = (183, 112, 300, 150)  # the word library's grid below its first row


def pixels(desktop, window, area):
    """The screen's pixels in `area` (x, y, width, height) of `window`, as bytes."""
    from Xlib import X, display

    x, y, _, _ = desktop.geometry(window)
    server = display.Display(desktop.env["DISPLAY"])
    try:
        root = server.screen().root
        image = root.get_image(x + area[0], y + area[1], area[2], area[3], X.ZPixmap, 0xFFFFFFFF)
        return bytes(image.data)
    finally:
        server.close()


def one_colour(data):
    return len({data[i:i + 3] for i in range(0, len(data), 4)}) == 1


class Routine:
    def __init__(self, desktop, program):
        self.desktop = desktop
        self.program = program
        self.window = program.main_window()

    def note(self):
        """The program's windows other than the main one (the voice library's note)."""
        return [w for w in self.program.windows() if w != self.window]

    def keys(self, *keys):
        self.desktop.xdo("key", "--delay", "0", *keys)
        time.sleep(0.3)

    def spoken(self, what):
        """A problem unless the note shows (the word was spoken); the note is closed again."""
        note = wait_for(self.note, PATIENCE)
        if not note:
            return f"{what} spoke nothing"
        # What a window manager does for a new window and for the one under it again after.
        self.desktop.xdo("windowfocus", "--sync", note[0])
        self.keys("Return")
        if not wait_for(lambda: not self.note(), PATIENCE):
            return "Enter left the note open"
        self.desktop.xdo("windowfocus", "--sync", self.window)
        time.sleep(0.3)
        return None

    def silent(self, what):
        time.sleep(1)
        return f"{what} spoke a word" if self.note() else None


def routine(desktop, program, screenshot):
    r = Routine(desktop, program)
    x, y, width, height = desktop.geometry(r.window)
    desktop.xdo("mousemove", "--sync", str(x + width // 2), str(y + 12))
    desktop.xdo("windowfocus", "--sync", r.window)
    time.sleep(0.5)
    page = pixels(desktop, r.window, GRID_ROWS_2_TO_7)
    if one_colour(page):
        return "the grid shows no page of words at the start"
    desktop.xdo("type", "--delay", "0", "cargo")
    if not wait_for(lambda: one_colour(pixels(desktop, r.window, GRID_ROWS_2_TO_7)), PATIENCE):
        return "typing 'cargo' at the start did not leave one row: the search box lacked the keys"
    library = pixels(desktop, r.window, CATEGORY_MENU)
    problem = r.silent("typing")
    if problem:
        return problem
    r.keys("Down")
    if screenshot:
        subprocess.run(["import", "-window", "root", screenshot], env=desktop.env, check=True)
    r.keys("Return")
    problem = r.spoken("Down, Enter in the grid")
    if problem:
        return problem

    r.keys("ctrl+2")
    if not wait_for(lambda: pixels(desktop, r.window, CATEGORY_MENU) != library, PATIENCE):
        return "Ctrl+2 did not show the study view"
    r.keys("Return")
    problem = r.silent("Enter in the study view with nothing chosen")
    if problem:
        return problem

    r.keys("ctrl+1")
    if not wait_for(lambda: pixels(desktop, r.window, CATEGORY_MENU) == library, PATIENCE):
        return "Ctrl+1 did not bring the word library back as it was"
    if not one_colour(pixels(desktop, r.window, GRID_ROWS_2_TO_7)):
        return "the search's one row is gone after Ctrl+2, Ctrl+1"
    r.keys("Down", "ctrl+p")
    problem = r.spoken("Down, Ctrl+P")
    if problem:
        return problem
    r.keys("ctrl+f", "Return")
    return r.spoken("Ctrl+F, Enter in the search box")


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    missing = missing_tools(NO_AREA)
    screenshot = os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None
    if screenshot and shutil.which("import") is None:
        missing.append("import (ImageMagick)")
    if missing:
        print(f"keyboard_session: missing {', '.join(missing)} (scripts/setup installs them)")
        return SKIP
    program_path, mksample = map(os.path.abspath, sys.argv[1:3])
    with tempfile.TemporaryDirectory() as workdir:
        desktop = Desktop(workdir, NO_AREA)
        try:
            program_dir = os.path.join(workdir, "program")
            os.makedirs(os.path.join(program_dir, "study"))
            shutil.copy(program_path, program_dir)
            subprocess.run([mksample, os.path.join(program_dir, "Vocabrix.dll")], check=True,
                           stdout=subprocess.DEVNULL)
            program = Program(desktop, program_dir)
            try:
                problem = routine(desktop, program, screenshot)
            finally:
                program.stop()
        finally:
            desktop.close()
    print(f"FAIL the daily routine by keys: {problem}" if problem
          else "ok   the daily routine by keys", flush=True)
    return 1 if problem else 0


if __name__ == "__main__":
    sys.exit(main())
