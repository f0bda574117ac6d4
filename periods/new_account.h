// New Account (command 100): the dialog of template 130 and the account's
// fourteen files.
#pragma once

class Window;
void NewAccountCommand(Window* frame);
