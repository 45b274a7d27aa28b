// The document's stop on the command route: what it does itself (save, save a copy) when
// the view before it did not.
#pragma once

#include "commands/CommandRouter.h"

class PdfDocument;

// The document must outlive the stop's use (the route is made afresh for each command).
CommandStop DocumentCommandStop(PdfDocument& document);
