#!/usr/bin/python3
"""A screen reader's view of the window, from outside the program over the accessibility bus:
the window is a frame named by its caption; the field is named by its prompt; after 1000 and Enter, typed through the X server, the three
lines are in the tree, as labels and as the field's description; after ten nines and Enter the
error box is there with its message."""
import subprocess
import sys
import time

import pyatspi

CAPTION_START = "Процент простых чисел через сумму делителей. "
PROMPT = "Введите число первых чисел натурального ряда и нажмите Enter"
LINES = [
    "Среди первых 1000 натуральных чисел существует 169 простых чисел",
    "Процент простых чисел равен: 16,9",
    "Доля простых чисел равна: 0,169",
]
TOO_LARGE = "9999999999"
FAILURE = f"'{TOO_LARGE}' is not a valid integer value."
PATIENCE_SECONDS = 30


def wait_for(what, look):
    """What look() returns once it is something, or the end of the test if that takes too long."""
    deadline = time.monotonic() + PATIENCE_SECONDS
    while True:
        found = look()
        if found:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"FAIL: {what}, not seen within {PATIENCE_SECONDS} s")
        time.sleep(0.1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == "vordalin"), None)


def all_with_role(root, role):
    return pyatspi.findAllDescendants(root, lambda node: node.getRole() == role)


def check(what, actual, expected):
    if actual != expected:
        sys.exit(f"FAIL: {what} is {actual!r}, expected {expected!r}")
    print(f"{what}: {actual!r}")


def type_and_enter(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)


def main():
    app = wait_for("the application vordalin", application)
    frame = wait_for("the window", lambda: app.getChildAtIndex(0) if app.childCount else None)
    check("the window's role", frame.getRoleName(), "frame")
    check("the window's name begins with the caption", frame.name.startswith(CAPTION_START), True)
    field = wait_for("the text field", lambda: all_with_role(app, pyatspi.ROLE_TEXT))
    check("number of text fields", len(field), 1)
    field = field[0]
    check("the field's name", field.name, PROMPT)

    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "vordalin"],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    # No window manager hands the window the keyboard.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    type_and_enter("1000")

    def results():
        names = [label.name for label in all_with_role(app, pyatspi.ROLE_LABEL)]
        lines = [name for name in names if name != PROMPT]
        return lines if lines == LINES else None

    check("the result labels", wait_for("the three lines as labels", results), LINES)
    check("the field's description", field.description, "\n".join(LINES))

    subprocess.run(["xdotool", "key", "--delay", "30"] + ["BackSpace"] * 4, check=True)
    type_and_enter(TOO_LARGE)
    box = wait_for("the error box", lambda: all_with_role(app, pyatspi.ROLE_ALERT))[0]
    check("the error box's title", box.name, "vordalin")
    check("the error box's text", [label.name for label in all_with_role(box, pyatspi.ROLE_LABEL)],
          [FAILURE])


main()
