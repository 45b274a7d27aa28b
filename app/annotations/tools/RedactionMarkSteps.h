// Redaction marks made as one undo step: Undo takes all the marks of the step away, Redo puts
// them back. A refused change to a signed document takes them all back at once.
#pragma once

#include <vector>

#include "pdsdk_types.h"
#include "security/redaction/RedactionAppearance.h"
#include "security/redaction/RedactionMarks.h"

class PageViewItem;
class AppHost;

// Makes one mark of the kind per rectangle (page space) on the item's page; the number made.
int MarkRedactionsAsOneStep(AppHost& host, PageViewItem* item, const std::vector<PageRect>& rects,
                            const RedactionAppearance& appearance, RedactMarkKind kind);
