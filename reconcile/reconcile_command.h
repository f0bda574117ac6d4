// Reconcile (command 145): the ending balance (template 140), the sums over
// all thirteen month files, and the report (template 160).
#pragma once

class Window;
void ReconcileCommand(Window* frame);
