#pragma once
// The lesson content format: JSON values, readers and the pretty writer.
#include "schema/json_value.h"
