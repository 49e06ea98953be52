// Every window of the program is created once, at start-up, in a fixed
// order: later forms' creation handlers may read what earlier ones set, and
// the first (the main window) is the application's main form.
#pragma once
#include <vector>

class TForm;

// Creates the 44 forms in order, each followed by its creation handler; an
// exception from a handler is reported and start-up goes on. When the main
// window's handler (which loads the course) throws, or a system file is
// missing, its message is the only one: no further form is created, the
// application is told to end, and StartUpFailed() says so. Returns the
// forms in creation order. Creating twice returns the same forms.
const std::vector<TForm*>& CreateForms();
bool StartUpFailed();

// Frees the forms in the reverse order of creation.
void DestroyForms();
