// The program body: application object, forms, display checks, sign-in,
// message loop.
#pragma once

int RunProgram(int argc, char** argv);
