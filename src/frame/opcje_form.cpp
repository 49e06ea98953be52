/*
 * Holds the one shared pointer to this form, null until assigned.
 */
#include "frame/opcje_form.h"

TOpcjeForm* OpcjeForm = nullptr;
