#pragma once
// The block components: one per lesson block kind, the dispatch that picks
// the component of a block's kind, and the feedback boxes they share.
#include "blocks/answerable.h"
#include "blocks/block_dispatch.h"
#include "blocks/block_placeholder.h"
#include "blocks/block_view.h"
#include "blocks/correct_reinforcement.h"
#include "blocks/math_display.h"
#include "blocks/rule_hint.h"
#include "blocks/rule_overlay.h"
#include "blocks/text.h"
