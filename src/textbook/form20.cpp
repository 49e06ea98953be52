/*
 * Defines the global form pointer, which starts out null.
 */
#include "textbook/form20.h"

TForm20* Form20 = nullptr;
