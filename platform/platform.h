#pragma once
// The small operating-system layer: time, UUIDs, random bytes, files.
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/os_error.h"
#include "platform/random.h"
#include "platform/uuid.h"
#include "platform/home.h"
#include "platform/make_folders.h"
#include "platform/process.h"
#include "platform/read_file.h"
#include "platform/try.h"
#include "platform/unique_fd.h"
#include "platform/utf8.h"
