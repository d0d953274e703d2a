#!/usr/bin/python3
"""Drives Tolbrin through its accessibility interface (AT-SPI), as a person with a screen reader
or a voice control tool would: controls are found by their role and accessible name, text is
typed through the EditableText interface, buttons are pressed through the Action interface, and
what the program shows is read back through the Text and Table interfaces.

Usage: atspi_driver.py --ready
       atspi_driver.py --pid PID --timeout SECONDS COMMAND ARGS...

  --ready             exits 0 when the accessibility registry answers, 1 when not (yet)

  add URL TITLE       types URL into "Video URL", presses "Validate URL", waits for the
                      preview to show TITLE, presses "Add to Queue"
  history TITLE       opens the history page from the sidebar and waits for the table to list
                      TITLE; prints the table (header and rows) as JSON on stdout
  export PATH         presses "Export History", types PATH into the save dialog's file name
                      field and presses "Save"; waits for the dialog to close

The program is the application whose process id is PID. Exits 0 on success; on failure
prints the reason and the application's accessible tree on stderr and exits 1.
"""

import argparse
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

POLL_SECONDS = 0.2


class Failure(Exception):
    pass


def log(message):
    print(message, file=sys.stderr, flush=True)


def wait_for(what, condition, timeout):
    """Calls condition until it returns something true; returns that. Fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except GLib_errors() as error:
            # An object may go away while it is looked at (a dialog closing); look again.
            log("while waiting for %s: %s" % (what, error))
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out after %d s waiting for %s" % (timeout, what))
        time.sleep(POLL_SECONDS)


def GLib_errors():
    from gi.repository import GLib

    return (GLib.Error, RuntimeError)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is None:
            continue
        try:
            if app.get_process_id() == pid:
                return app
        except GLib_errors():
            continue
    return None


def fresh(app):
    """The application with no cached names, states or children: reads come from the program."""
    Atspi.Accessible.clear_cache(app)
    return app


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    try:
        count = node.childCount
    except GLib_errors():
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except GLib_errors():
            continue
        yield from walk(child, depth + 1)


def showing(node):
    state = node.getState()
    return state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_VISIBLE)


def find(app, role, name=None, name_prefix=None, visible=True):
    for node in walk(fresh(app)):
        try:
            if node.getRole() != role:
                continue
            if name is not None and node.name != name:
                continue
            if name_prefix is not None and not node.name.startswith(name_prefix):
                continue
            if visible and not showing(node):
                continue
            return node
        except GLib_errors():
            continue
    return None


def find_in(root, role, name=None, name_prefix=None):
    Atspi.Accessible.clear_cache(root)
    for node in walk(root):
        try:
            if node.getRole() != role:
                continue
            if name is not None and node.name != name:
                continue
            if name_prefix is not None and not node.name.startswith(name_prefix):
                continue
            if showing(node):
                return node
        except GLib_errors():
            continue
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    for wanted in ("Press", "press", "click", "Click"):
        if wanted in names:
            log("pressing %r (%s)" % (node.name, wanted))
            action.doAction(names.index(wanted))
            return
    raise Failure("%r has no press action, only %r" % (node.name, names))


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def type_text(node, text):
    node.queryEditableText().setTextContents(text)


def text_of(node):
    interface = node.queryText()
    return interface.getText(0, interface.characterCount)


def button(app, name, timeout):
    return wait_for(
        "an enabled button %r" % name,
        lambda: (lambda b: b if b is not None and enabled(b) else None)(
            find(app, pyatspi.ROLE_PUSH_BUTTON, name)
        ),
        timeout,
    )


def add(app, url, title, timeout):
    field = wait_for("the text field 'Video URL'", lambda: find(app, pyatspi.ROLE_TEXT, "Video URL"), timeout)
    type_text(field, url)
    wait_for("the URL in 'Video URL'", lambda: text_of(fresh(field)) == url, timeout)
    press(button(app, "Validate URL", timeout))
    # The preview title label's accessible name is the title it shows.
    wait_for(
        "the preview to show the title %r" % title,
        lambda: find(app, pyatspi.ROLE_LABEL, title),
        timeout,
    )
    press(button(app, "Add to Queue", timeout))
    # The page takes the URL off the field and hides the preview once the download is queued.
    wait_for(
        "the preview to be cleared after adding",
        lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Add to Queue") is None,
        timeout,
    )


def table_contents(table):
    Atspi.Accessible.clear_cache(table)
    cells = table.queryTable()
    header = []
    for column in range(cells.nColumns):
        head = cells.getColumnHeader(column)
        header.append(head.name if head is not None else cells.getColumnDescription(column))
    rows = []
    for row in range(cells.nRows):
        values = []
        for column in range(cells.nColumns):
            cell = cells.getAccessibleAt(row, column)
            values.append(cell.name if cell is not None else None)
        rows.append(values)
    return header, rows


def history(app, title, timeout):
    press(button(app, "Download History", timeout))
    table = wait_for(
        "the table 'Download history'",
        lambda: find(app, pyatspi.ROLE_TABLE, "Download history"),
        timeout,
    )

    def listed():
        header, rows = table_contents(table)
        if "Title" not in header:
            return None
        column = header.index("Title")
        return (header, rows) if any(row[column] == title for row in rows) else None

    header, rows = wait_for("the history table to list %r" % title, listed, timeout)
    print(json.dumps({"header": header, "rows": rows}))


def export(app, path, timeout):
    press(button(app, "Export History", timeout))
    dialog = wait_for(
        "the save dialog 'Export History'",
        lambda: find(app, pyatspi.ROLE_DIALOG, "Export History"),
        timeout,
    )
    # The file name field is named after its label, "File name:".
    field = wait_for(
        "the dialog's file name field",
        lambda: find_in(dialog, pyatspi.ROLE_TEXT, name_prefix="File name"),
        timeout,
    )
    type_text(field, path)
    wait_for("the path in the file name field", lambda: text_of(fresh(field)) == path, timeout)
    save = wait_for(
        "the dialog's enabled Save button",
        lambda: (lambda b: b if b is not None and enabled(b) else None)(
            find_in(dialog, pyatspi.ROLE_PUSH_BUTTON, "Save")
        ),
        timeout,
    )
    press(save)
    wait_for(
        "the save dialog to close",
        lambda: find(app, pyatspi.ROLE_DIALOG, "Export History") is None,
        timeout,
    )


def dump(app):
    lines = []
    for node in walk(fresh(app)):
        try:
            depth = 0
            parent = node.parent
            while parent is not None and parent != app and depth < 60:
                depth += 1
                parent = parent.parent
            lines.append(
                "%s%s %r%s"
                % ("  " * depth, node.getRoleName(), node.name, "" if showing(node) else " (hidden)")
            )
        except GLib_errors():
            continue
    return "\n".join(lines)


def ready():
    """The registry answers on the accessibility bus (asking for it starts it)."""
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        count = desktop.childCount
        role = desktop.getRole()
    except GLib_errors() as error:
        log("the registry does not answer: %s" % error)
        return 1
    if count < 0 or role != pyatspi.ROLE_DESKTOP_FRAME:
        log("the registry does not answer: %d children, role %s" % (count, role))
        return 1
    return 0


def main():
    if sys.argv[1:] == ["--ready"]:
        return ready()
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--timeout", type=float, required=True)
    parser.add_argument("command", choices=["add", "history", "export"])
    parser.add_argument("arguments", nargs="*")
    options = parser.parse_args()

    app = None
    try:
        app = wait_for(
            "the program's accessible application (pid %d)" % options.pid,
            lambda: application(options.pid),
            options.timeout,
        )
        if options.command == "add":
            add(app, options.arguments[0], options.arguments[1], options.timeout)
        elif options.command == "history":
            history(app, options.arguments[0], options.timeout)
        else:
            export(app, options.arguments[0], options.timeout)
    except (Failure,) + GLib_errors() as error:
        log("FAILED: %s" % error)
        if app is not None:
            try:
                log(dump(app))
            except GLib_errors() as dump_error:
                log("(no tree: %s)" % dump_error)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
