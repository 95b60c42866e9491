#pragma once
// The block components: one per lesson block kind, the dispatch that picks
// the component of a block's kind, and the feedback boxes they share.
#include "blocks/block_view.h"
