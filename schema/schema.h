#pragma once
// The lesson content format: JSON values, readers and the pretty writer.
#include "schema/json_value.h"
#include "schema/block_parts.h"
#include "schema/blocks_display.h"
#include "schema/blocks_choice.h"
#include "schema/blocks_input.h"
#include "schema/blocks_order.h"
#include "schema/block.h"
#include "schema/concept.h"
#include "schema/lesson.h"
#include "schema/block_values.h"
