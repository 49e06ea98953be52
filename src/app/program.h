// The program body: application object, forms, display checks, sign-in,
// message loop.
#pragma once

// Creates the forms, checks the display and shows the first windows;
// returns non-zero when the program must end without running. Needs a
// QApplication.
int RunStartUp();

// The whole program: RunStartUp, then the message loop until the
// application terminates.
int RunProgram(int argc, char** argv);
