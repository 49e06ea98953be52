/*
 * Defines the global TForm10 pointer, null until a form is assigned.
 */
#include "frame/form10.h"

TForm10* Form10 = nullptr;
