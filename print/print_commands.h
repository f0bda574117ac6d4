// Print Window (command 120) and Print Register (command 121).
#pragma once

class Window;
void PrintWindowCommand(Window* frame);
void PrintRegisterCommand(Window* frame);
