/*
 * Defines the global TForm25 pointer, null until a form is assigned.
 */
#include "frame/form25.h"

TForm25* Form25 = nullptr;
