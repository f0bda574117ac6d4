"""The program as a screen reader reads it, over a real AT-SPI bus.

Started by run.sh (a display, a session bus and an accessibility bus are
up): argv[1] is the program, argv[2] a scratch directory. Opens an account
whose January holds three entries and checks what the tree says and which
events come, the way a screen reader finds them: the New Month choices, the
register's rows, cells and headings, the heading ribbon, the balance, the
current row and its keys, Check Entry's and Search's named edits, cancel
mode's marks, the menu items, Import Statement's preview table. Prints each failure; exits 1 when there was one.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM, WORK = sys.argv[1], sys.argv[2]
failures = []
# The program's own environment: the X display, and its bridge on the bus
# however the desktop's setting stands.
PROGRAM_ENV = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


class Fatal(Exception):
    pass


def wait_for(find, what, seconds=60):
    """Until find gives something. A walk over a tree that changes under it
    (a dialog closing, the register filling) can meet an object that has
    just gone: that walk is tried again."""
    end = time.time() + seconds
    gone = None
    while time.time() < end:
        try:
            found = find()
        except Exception as e:  # the bus's "No such object path" and the like
            found, gone = None, e
        if found:
            return found
        pump(0.1)
    raise Fatal("timed out waiting for " + what + (" (last: %s)" % gone if gone else ""))


def eventually(test, seconds=30):
    """Until test gives something true, or the time is up: its last answer.
    What a key or a press changes arrives over the bus when it arrives; a
    check waits for it rather than for a fixed time. A walk that meets an
    object that has just gone counts as not yet."""
    end = time.time() + seconds
    while True:
        try:
            answer = test()
        except Exception:
            answer = None
        if answer or time.time() >= end:
            return answer
        pump(0.1)


def pump(seconds):
    """Lets the AT-SPI events queued for us arrive."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def walk(node, depth=0):
    yield node
    if depth > 20 or node.childCount > 200:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "quillfen":
            return app
    return None


def find(root, role, name=None):
    for node in walk(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def find_all(root, role):
    return [n for n in walk(root) if n.getRoleName() == role]


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press"):
            action.doAction(i)
            return
    raise Fatal("no press action on " + node.name)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=True)
    pump(0.5)


def focus_window(title):
    ids = subprocess.run(["xdotool", "search", "--name", title], capture_output=True, text=True).stdout.split()
    for wid in ids:
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False, stderr=subprocess.DEVNULL)
    pump(0.3)


def state(node, which):
    return node.getState().contains(which)


def write_account(folder):
    os.makedirs(folder, exist_ok=True)
    crlf = lambda lines: "".join(line + "\r\n" for line in lines).encode("cp1252")
    with open(os.path.join(folder, "home.qfn"), "wb") as f:
        f.write(crlf(["Jane Doe", "1 Main St", "Springfield IL 62701", "25000"]))
    entries = [
        ["0101", "1/2/92", "ACME Hardware", "12.50", "nails", "0"],
        ["0102", "1/3/92", "City Water", "40.00", "", "1"],
        ["9999", "1/5/92", "Paycheck", "100.00", "January", "0"],
    ]
    with open(os.path.join(folder, "home1.dat"), "wb") as f:
        f.write(crlf(["3"] + [field for entry in entries for field in entry]))
    for month in [0] + list(range(2, 13)):
        with open(os.path.join(folder, "home%d.dat" % month), "wb") as f:
            f.write(crlf(["0"]))
    return entries


class Events:
    """AT-SPI events of the kinds asked for, in arrival order."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.arrived, kind)

    def arrived(self, event):
        try:
            self.seen.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))
        except Exception:  # the source may be gone already
            self.seen.append((event.type, None, None, event.detail1))

    def clear(self):
        pump(0.3)
        self.seen = []

    def close(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self.arrived, kind)


def new_month_dialog(app):
    dialog = wait_for(lambda: find(app, "dialog", "New Month"), "the New Month dialog")
    radios = find_all(dialog, "radio button")
    check(len(radios) == 13, "New Month shows 13 radio buttons, not %d" % len(radios))
    check(not find_all(dialog, "check box"), "New Month shows no check boxes")
    checked = [r.name for r in radios if state(r, pyatspi.STATE_CHECKED)]
    check(checked == ["January"], "one radio button is checked, January: %s" % checked)
    groups = {(r.parent.getRoleName(), r.parent.name) for r in radios}
    check(groups == {("panel", "Months")}, "the radio buttons are one group, Months: %s" % groups)
    names = [r.name for r in radios]
    check(names[:2] == ["January", "February"] and names[-1] == "Month 0", "radio names: %s" % names)
    press(find(dialog, "push button", "OK"))


def register_table(app, entries):
    def loaded():
        table = find(app, "table")
        return table if table is not None and table.queryTable().nRows > 0 else None

    table = wait_for(loaded, "the register's rows")
    t = table.queryTable()
    check(t.nRows == 3, "the register has 3 rows, not %d" % t.nRows)
    headings = [t.getColumnHeader(c).name for c in range(t.nColumns)]
    check(headings == ["Number", "Date", "Amount", "Payee", "Memo", "Cleared"], "column headers: %s" % headings)
    for r, entry in enumerate(entries):
        texts = [t.getAccessibleAt(r, c).name for c in range(5)]
        check(texts == [entry[0], entry[1], entry[3], entry[2], entry[4]], "row %d reads %s" % (r, texts))
        mark = t.getAccessibleAt(r, 5)
        marked = entry[5] == "1"
        check(state(mark, pyatspi.STATE_CHECKED) == marked, "row %d's mark is %s" % (r, marked))
        check(mark.name == ("Cleared" if marked else ""), "row %d's mark reads '%s'" % (r, mark.name))
    return table


def heading_ribbon(app):
    headers = [n.name for n in walk(app) if n.getRoleName() == "table column header" and n.parent.getRoleName() != "table"]
    check(headers == ["Number", "Date", "Amount", "Payee", "Memo"], "the heading ribbon reads %s" % headers)


def balance_label(app):
    """The balance: a status bar, which holds the notification that speaks
    each new balance."""
    labels = [n for n in walk(app) if n.getRoleName() == "status bar" and n.name.startswith("Balance:")]
    return labels[0] if labels else None


def current_row(app, table, events):
    """Down moves the current row with a focus event; Enter opens it."""
    focus_window("Quillfen")
    events.clear()
    keys("Down")

    def focused():
        return [e for e in events.seen if e[0].startswith("object:state-changed:focused") and e[3] == 1]

    on_second = lambda: focused() and focused()[-1][1] == "table cell" and focused()[-1][2] == "0102"
    check(eventually(on_second), "Down gives a focus event on the second entry: %s" % focused())
    cell = table.queryTable().getAccessibleAt(1, 0)
    check(eventually(lambda: state(cell, pyatspi.STATE_FOCUSED)), "the second entry's cell is focused")
    keys("Up")
    keys("Down")
    keys("Return")
    dialog = wait_for(lambda: find(app, "dialog", "Check Entry"), "Check Entry after Enter")
    edits = {e.name: e.queryText().getText(0, -1) for e in find_all(dialog, "text")}
    check(set(edits) == {"#", "Date:", "Payee:", "$", "Memo:"}, "Check Entry's edits are named: %s" % sorted(edits))
    check(edits.get("Payee:") == "City Water" and edits.get("#") == "0102",
          "Enter opened the current entry: %s" % edits)
    return dialog


def balance_change(app, dialog, events):
    """A changed amount changes the balance label, with its event."""
    amount = [e for e in find_all(dialog, "text") if e.name == "$"][0]
    amount.queryEditableText().setTextContents("50.00")
    events.clear()
    press(find(dialog, "push button", "OK"))
    wait_for(lambda: find(app, "dialog", "Check Entry") is None, "Check Entry to close")
    eventually(lambda: balance_label(app).name == "Balance:  $240.00")
    label = balance_label(app)
    check(label is not None and label.name == "Balance:  $240.00", "the balance reads %s" % (label and label.name))

    def named():
        return [e for e in events.seen if e[0].startswith("object:property-change:accessible-name") and e[1] == "status bar"]

    def shown():
        return [e for e in events.seen if e[0].startswith("object:state-changed:showing") and e[1] == "notification"]

    check(eventually(lambda: named() and named()[-1][2] == "Balance:  $240.00"),
          "the balance's new name is told: %s" % named())
    check(eventually(lambda: shown() and shown()[-1][2] == "Balance:  $240.00" and shown()[-1][3] == 1),
          "the new balance is shown as a notification: %s" % shown())


def show_balance(app):
    focus_window("Quillfen")
    keys("ctrl+b")
    check(eventually(lambda: balance_label(app) is None), "Show Balance off takes the balance away")
    keys("ctrl+b")
    check(eventually(lambda: balance_label(app) is not None), "Show Balance on brings it back")


def search_dialog(app):
    focus_window("Quillfen")
    keys("ctrl+h")
    dialog = wait_for(lambda: find(app, "dialog", "Search Parameters"), "the Search dialog")
    names = [e.name for e in find_all(dialog, "text")]
    check(names == ["Months From:", "Months To:", "Numbers From:", "Numbers To:", "Amounts From:", "Amounts To:",
                     "Payee:", "Memo:"],
          "Search's edits are named: %s" % names)
    press(find(dialog, "push button", "Cancel"))
    wait_for(lambda: find(app, "dialog", "Search Parameters") is None, "the Search dialog to close")


def cancel_mode(app, table, events):
    focus_window("Quillfen")
    keys("ctrl+l")
    alert = wait_for(lambda: find(app, "alert"), "the cancel mode message")
    texts = [n.name for n in walk(alert)]
    check("Select checks to cancel" in texts, "the message box reads its text: %s" % texts)
    press(find(alert, "push button", "OK"))
    wait_for(lambda: find(app, "alert") is None, "the message box to close")
    focus_window("Quillfen")
    events.clear()
    keys("Home", "Return")
    mark = table.queryTable().getAccessibleAt(0, 5)
    check(eventually(lambda: state(mark, pyatspi.STATE_CHECKED)), "Enter in cancel mode marks the current entry")

    def changed():
        return [e for e in events.seen if e[0].startswith("object:state-changed:checked")]

    check(eventually(lambda: changed() and changed()[-1][1] == "table cell" and changed()[-1][3] == 1),
          "the mark's change is announced: %s" % changed())


def import_preview(app):
    """Import Statement's preview reads as the register does: a table with
    column headers, its cells by row, a tick box's state on its first cell."""
    statement = os.path.join(WORK, "statement.csv")
    with open(statement, "w") as f:
        f.write("Date,Check Number,Description,Amount\n01/04/1992,0101,CHECK 101,-12.50\n"
                "01/31/1992,,SERVICE CHARGE,-3.00\n")
    focus_window("Quillfen")
    keys("ctrl+t")
    # The month changed before: kept unsaved, since the preview will change nothing.
    ask = wait_for(lambda: find(app, "alert"), "the question to save")
    press(find(ask, "push button", "No"))
    # The file dialog is the toolkit's own: found by its title, as the keys reach it.
    subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Open$"],
                   check=True, stdout=subprocess.DEVNULL)
    # Typed once a field of it has the focus, so that no key goes before.
    chooser = eventually(lambda: find(app, "dialog", "Open"), 10)
    if chooser:
        eventually(lambda: any(state(n, pyatspi.STATE_FOCUSED) for n in find_all(chooser, "text")), 10)
    subprocess.run(["xdotool", "type", "--delay", "10", statement], check=True)
    keys("Return")
    layout = wait_for(lambda: find(app, "dialog", "CSV Layout"), "the CSV layout")
    names = [e.name for e in find_all(layout, "text")]
    check(names == ["Date:", "Amount:", "Debit:", "Credit:", "Direction:", "Payee:", "Number:", "Memo:", "Date format:",
                    "Delimiter:"],
          "the CSV layout's edits are named: %s" % names)
    press(find(layout, "push button", "OK"))
    dialog = wait_for(lambda: find(app, "dialog", "Import Statement"), "the preview")
    table = wait_for(lambda: find(dialog, "table"), "the preview's table")
    t = table.queryTable()
    check(t.nRows == 3, "the preview has 3 rows (a match, a line to add, an entry not shown), not %d" % t.nRows)
    headings = [t.getColumnHeader(c).name for c in range(t.nColumns)]
    check(headings[1:6] == ["Line", "Date", "Amount", "Check", "Description"] and headings[-1] == "Rule",
          "the preview's column headers: %s" % headings)
    rows = [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]
    check(rows[0][:6] == ["Tick", "2", "1992-01-04", "-12.50", "0101", "CHECK 101"] and rows[0][7] == "0101",
          "the match reads %s" % rows[0])
    check(rows[1][0] == "Add" and rows[1][5] == "SERVICE CHARGE", "the line to add reads %s" % rows[1])
    check(rows[2][0] == "Not shown" and rows[2][10] == "Paycheck", "the entry not shown reads %s" % rows[2])
    ticked = [state(t.getAccessibleAt(r, 0), pyatspi.STATE_CHECKED) for r in range(t.nRows)]
    check(ticked == [True, False, False], "the match is ticked, nothing else: %s" % ticked)
    press(find(dialog, "push button", "No"))
    wait_for(lambda: find(app, "dialog", "Import Statement") is None, "the preview to close")


def menu_items(app):
    item = find(app, "menu item", "New...")
    check(item is not None, "File's first item reads 'New...' without its shortcut")
    if item is not None:
        binding = item.queryAction().getKeyBinding(0)
        check("Ctrl+N" in binding, "its shortcut is Ctrl+N: '%s'" % binding)
    check(find(app, "menu item", "Show Balance") is not None, "Show Balance reads without its shortcut")


def main():
    entries = write_account(os.path.join(WORK, "account"))
    program = subprocess.Popen([PROGRAM, os.path.join(WORK, "account", "home.qfn")], env=PROGRAM_ENV,
                               cwd=os.path.join(WORK, "account"))
    events = Events("object:state-changed:focused", "object:state-changed:checked",
                    "object:property-change:accessible-name", "object:state-changed:showing")
    try:
        app = wait_for(application, "the program on the accessibility bus")
        new_month_dialog(app)
        table = register_table(app, entries)
        heading_ribbon(app)
        label = balance_label(app)
        check(label is not None and label.name == "Balance:  $250.00", "the balance reads %s" % (label and label.name))
        menu_items(app)
        dialog = current_row(app, table, events)
        balance_change(app, dialog, events)
        show_balance(app)
        search_dialog(app)
        import_preview(app)
        cancel_mode(app, table, events)
    except Exception as e:  # a step that cannot go on fails the rest with it
        check(False, "%s: %s" % (type(e).__name__, e))
    finally:
        events.close()
        program.kill()
        program.wait()
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
