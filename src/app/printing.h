// Printing for the screens: the printer jobs go to, and the dialogue
// screen's page printed through a hidden viewer.
#pragma once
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
// printed from page 1 to 999. True when a job was made; `pdfFile` then
// names the PDF written when no printer took it.
bool PrintHtmlPage(THTMLViewer& viewer, const QString& html, std::string& pdfFile);

// Gives the dialogue screen its hidden printing viewer.
void ConnectDialoguePrinting();
