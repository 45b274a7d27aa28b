// The printing and mail commands as the main window runs them.
#pragma once

#include <QString>

#include <functional>

#include "print-mail/PrintOutput.h"

class PrinterBackend;
class PrintJob;
class QWidget;
struct PrintSource;

// Asks for the choices, then prints under the progress dialog; a PDF file printed is named
// to the user. 1 when everything printed, 0 when the user stopped (in the dialog or while
// printing), -1 on failure (with a message).
int RunPrintJob(PrintJob& job, QWidget* parent);

// What the user is told after a job printed to a PDF file: where the file is; empty for a
// job on a printer.
QString PrintedFileText(const PrintJob& job);

// Asked between the two passes of printing both sides by hand, with the text that tells the
// user to turn the stack; true goes on with the back sides.
using TurnStackQuestion = std::function<bool(const QString& prompt)>;

// Prints a job the dialog accepted: in one pass, or, for both sides on a printer that prints
// one, the front sides, the question, then the back sides. Answers as RunPrintJob.
int PrintAcceptedJob(PrintJob& job, QWidget* parent, const TurnStackQuestion& turnStack);

// File > Print: a job over what the view shows, on the system's printers.
void PrintFromView(QWidget* parent, const PrintSource& source);

// Shows a message of the print code; an empty caption keeps the program's name.
void PrintMessage(QWidget* parent, const QString& text);
