/*
 * Defines the global TForm9 pointer, null until a form is assigned.
 */
#include "frame/form9.h"

TForm9* Form9 = nullptr;
