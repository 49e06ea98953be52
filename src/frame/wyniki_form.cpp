/*
 * Defines the shared form pointer, null at program start.
 */
#include "frame/wyniki_form.h"

TWynikiForm* WynikiForm = nullptr;
