/*
 * Defines the global TForm5 pointer, null until a form is assigned.
 */
#include "frame/form5.h"

TForm5* Form5 = nullptr;
