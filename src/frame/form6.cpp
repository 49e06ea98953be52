/*
 * Defines the global TForm6 pointer, null until a form is assigned.
 */
#include "frame/form6.h"

TForm6* Form6 = nullptr;
