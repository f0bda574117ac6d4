"""What the screen reader itself says, read from its debug log.

Started by run.sh with Orca running on the private accessibility bus (its
speech going to a silent server, every utterance in its log): argv[1] is the
program, argv[2] a scratch directory, argv[3] Orca's debug log. Opens the
account of screen_reader_test.py and checks the spoken text of Alt+F's
menu, Check Entry's opening, the balance after an entry (and on Orca's
status bar key), the Search fields and the Reconciliation Report's
difference. Prints each failure; exits 1
when there was one.
"""
import os
import re
import subprocess
import sys
import time

import screen_reader_test as t

LOG = sys.argv[3]


class Speech:
    """The utterances Orca has logged, from a mark on."""

    def __init__(self, path):
        self.path = path
        self.start = 0

    def _all(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'[ {]", text)]

    def mark(self):
        t.pump(0.3)
        self.start = len(self._all())

    def since(self):
        return self._all()[self.start:]

    def wait(self, pattern, what, seconds=30):
        """Until an utterance since the mark matches; the utterances heard."""
        end = time.time() + seconds
        while time.time() < end:
            heard = self.since()
            if any(re.search(pattern, u) for u in heard):
                return heard
            t.pump(0.2)
        t.check(False, "%s: none of %s matches %r" % (what, self.since(), pattern))
        return None


def menu(speech):
    """Alt+F opens File and leaves it open: its first item is spoken, and
    the menu is still there when Escape closes it."""
    t.focus_window("Quillfen")
    speech.mark()
    # Alt and F at once, as a quick hand types them: the reader answers
    # for Alt after F has opened the menu.
    subprocess.run(["xdotool", "key", "--delay", "0", "alt+f"], check=True)
    speech.wait(r"^Save\.?$", "Alt+F speaks File's first item")
    t.pump(1.0)
    app = t.application()
    menus = [n for n in t.walk(app) if n.getRoleName() == "popup menu" and t.state(n, t.pyatspi.STATE_SHOWING)]
    t.check(menus, "File's menu is still open a second after Alt+F")
    speech.mark()
    t.keys("Escape")
    t.keys("Escape")


def check_entry(app, speech):
    """Enter on the second entry opens Check Entry with the address spoken;
    a new amount and OK speak the new balance."""
    t.focus_window("Quillfen")
    t.keys("Home", "Down")
    speech.mark()
    t.keys("Return")
    dialog = t.wait_for(lambda: t.find(app, "dialog", "Check Entry"), "Check Entry after Enter")
    speech.wait(r"Check Entry dialog Jane Doe, 1 Main St, Springfield IL 62701", "Check Entry speaks its address")
    amount = [e for e in t.find_all(dialog, "text") if e.name == "$"][0]
    amount.queryEditableText().setTextContents("50.00")
    speech.mark()
    t.press(t.find(dialog, "push button", "OK"))
    t.wait_for(lambda: t.find(app, "dialog", "Check Entry") is None, "Check Entry to close")
    speech.wait(r"Balance:\s+\$240\.00", "the new balance is spoken after OK")
    # Asked for again: Orca's status bar key (Orca+Keypad Enter twice).
    t.focus_window("Quillfen")
    t.keys("Down")
    speech.mark()
    subprocess.run(["xdotool", "key", "--delay", "100", "Insert+KP_Enter", "Insert+KP_Enter"], check=True)
    speech.wait(r"Balance:\s+\$240\.00 status ?bar", "Orca's status bar key speaks the balance")


def search(app, speech):
    """Search opens on its first edit, and Tab goes through the ranges:
    each edit is spoken with its group."""
    t.focus_window("Quillfen")
    speech.mark()
    t.keys("ctrl+h")
    t.wait_for(lambda: t.find(app, "dialog", "Search Parameters"), "the Search dialog")
    speech.wait(r"^Months From: text", "Search opens on 'Months From:'")
    t.focus_window("Search Parameters")
    for name in ["Months To:", "Numbers From:", "Numbers To:", "Amounts From:", "Amounts To:"]:
        speech.mark()
        t.keys("Tab")
        speech.wait(r"^" + re.escape(name) + " text", "Tab speaks '%s'" % name)
    t.keys("Escape")
    t.wait_for(lambda: t.find(app, "dialog", "Search Parameters") is None, "the Search dialog to close")


def reconcile(app, speech):
    """The report speaks every figure with its caption as it opens, the
    difference the dialog shows among them."""
    t.focus_window("Quillfen")
    t.keys("ctrl+r")
    dialog = t.wait_for(lambda: t.find(app, "dialog", "Reconcile"), "the Reconcile dialog")
    t.find(dialog, "text").queryEditableText().setTextContents("250.00")
    # Enter, as a user ends it (the dialog goes and the report comes on one key).
    t.focus_window("Reconcile")
    speech.mark()
    t.keys("Return")
    report = t.wait_for(lambda: t.find(app, "dialog", "Reconciliation Report"), "the Reconciliation Report")
    heard = speech.wait(r"Reconciliation Report dialog .*Difference \$ ", "the report speaks its difference")
    shown = [n.name for n in t.walk(report) if n.getRoleName() == "label" and n.name.startswith("Difference")]
    if heard and t.check(shown, "the report has a difference line"):
        said = [u for u in heard if "Difference $ " in u][0]
        t.check(shown[0] in said and re.search(r"Difference \$ -?\d+\.\d\d", said),
                "the difference spoken is the one shown ('%s'): %s" % (shown[0], said))
        for caption in ["Ending balance $ 250.00", "Outstanding checks $ ", "Your balance is $ "]:
            t.check(caption in said, "the report speaks '%s': %s" % (caption, said))
    t.press(t.find(report, "push button", "OK"))


def main():
    t.write_account(os.path.join(WORK, "account"))
    program = subprocess.Popen([t.PROGRAM, os.path.join(WORK, "account", "home.qfn")], env=t.PROGRAM_ENV,
                               cwd=os.path.join(WORK, "account"))
    speech = Speech(LOG)
    try:
        app = t.wait_for(t.application, "the program on the accessibility bus")
        dialog = t.wait_for(lambda: t.find(app, "dialog", "New Month"), "the New Month dialog")
        t.press(t.find(dialog, "push button", "OK"))
        t.wait_for(lambda: (t.find(app, "table") or None) and t.find(app, "table").queryTable().nRows > 0,
                   "the register's rows")
        menu(speech)
        check_entry(app, speech)
        search(app, speech)
        reconcile(app, speech)
    except Exception as e:  # a step that cannot go on fails the rest with it
        t.check(False, "%s: %s" % (type(e).__name__, e))
    finally:
        program.kill()
        program.wait()
    print("%d failures" % len(t.failures))
    return 1 if t.failures else 0


WORK = t.WORK
if __name__ == "__main__":
    sys.exit(main())
