#pragma once
// Internal: field kinds for the parts that block payloads are built from.

#include "schema/block_parts.h"
#include "schema/content_kinds.h"

namespace tessaloom::kind {

TESSALOOM_READER_KIND(VersionRecord, Version, read_version);
TESSALOOM_READER_KIND(ChoiceRecord, Choice, read_choice);
TESSALOOM_READER_KIND(DragItemRecord, DragItem, read_drag_item);
TESSALOOM_READER_KIND(PairRecord, Pair, read_pair);
TESSALOOM_READER_KIND(RungRecord, Rung, read_rung);
TESSALOOM_READER_KIND(GradingRecord, Grading, read_grading);

}  // namespace tessaloom::kind
