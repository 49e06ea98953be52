/*
 * Defines the shared form pointer, which starts out null.
 */
#include "frame/wybcw_form.h"

TWybCwForm* WybCwForm = nullptr;
