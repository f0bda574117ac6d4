"""Starts the orca command for the test, with its arguments. The command
refuses to start while any other Orca of this user runs anywhere on the
machine (a desktop session, another test), and names its process "orca"
for others to find. This one has a display and buses of its own: that
check is left out, and its process keeps its own name."""
import runpy
import sys

command = runpy.run_path("/usr/bin/orca", run_name="orca_for_test")
main = command["main"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: None
sys.argv[0] = "/usr/bin/orca"
sys.exit(main())
