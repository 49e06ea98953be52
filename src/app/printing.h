// Printing for the screens: the printer jobs go to, the private folder
// jobs are drawn in, and the dialogue screen's page printed through a
// hidden viewer.
#pragma once
#include "platform/printing.h"

#include <QString>

#include <string>

class THTMLViewer;

// Where printed pages go when the system has no printer: a PDF in the
// learner's folder (the program folder before anybody has signed in).
void ChoosePrinterFallback();

// The bytes a viewer of `charset` reads for `html`: what its code page
// holds as is, every other character as a numeric character reference.
std::string HtmlBytesForViewer(const QString& html, int charset);

// Prints one HTML page on `viewer`: it is cleared, given the page and
// printed from its first page to its last. The outcome names the PDF
// written when no printer took it, or why nothing was printed.
platform::TPrintOutcome PrintHtmlPage(THTMLViewer& viewer, const QString& html);

// At start: the printer fallback chosen, the print jobs a killed program
// left in the jobs' folder cleared, and the dialogue screen given its
// hidden printing viewer.
void ConnectPrinting();
