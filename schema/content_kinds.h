#pragma once
// Internal to the content records: field kinds that read a record through its
// public reader overloads, so each record's table is instantiated only in its
// own source file.

#include "schema/buffered_value.h"
#include "schema/json_value.h"
#include "schema/read_error.h"
#include "schema/text_reader.h"
#include "schema/value_readers.h"

#define TESSALOOM_READER_KIND(Name, T, fn)                                      \
    struct Name {                                                               \
        using value_type = T;                                                   \
        static ReadResult<T> read(TextReader& r) { return fn(r); }              \
        static ReadResult<T> read(const JsonValue& v) { return fn(v); }         \
        static ReadResult<T> read(const BufferedValue& v) { return fn(v); }     \
    }

// Defines the three reader overloads of a record from its RecordSpec.
#define TESSALOOM_RECORD_READERS(T, fn)                                          \
    ReadResult<T> fn(TextReader& r) { return read_record<T>(r); }                \
    ReadResult<T> fn(const JsonValue& v) { return read_record<T>(v); }           \
    ReadResult<T> fn(const BufferedValue& v) { return read_record<T>(v); }
