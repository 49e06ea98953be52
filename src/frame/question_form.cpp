/*
 * Holds the one shared pointer to this form, null until assigned.
 */
#include "frame/question_form.h"

TQuestionForm* QuestionForm = nullptr;
