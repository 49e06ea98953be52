/*
 * Holds the global form pointer, null until a form is assigned.
 */
#include "frame/animka_form.h"

TAnimkaForm* AnimkaForm = nullptr;
