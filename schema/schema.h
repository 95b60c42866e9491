#pragma once
// The lesson content format: JSON values, readers and the pretty writer.
#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/pretty_writer.h"
#include "schema/read_error.h"
#include "schema/read_messages.h"
#include "schema/text_reader.h"
#include "schema/utf8.h"
#include "schema/value_readers.h"
