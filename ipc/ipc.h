#pragma once
// The link to the lesson-generation daemon: request channel, process,
// handshake, request and reply lines, and the tail of its error output.
#include "ipc/daemon_client.h"
#include "ipc/daemon_link.h"
#include "ipc/daemon_status.h"
#include "ipc/daemon_task.h"
#include "ipc/generate_request.h"
#include "ipc/line_reader.h"
#include "ipc/schema_check.h"
#include "ipc/stderr_tail.h"
