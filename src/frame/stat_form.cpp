/*
 * Defines the shared form pointer, which starts out null.
 */
#include "frame/stat_form.h"

TStatForm* StatForm = nullptr;
