#pragma once
// Endpoint settings and their file, pipeline root and interpreter discovery,
// and the source-folder summary.
#include "settings/discovery.h"
#include "settings/endpoint_settings.h"
#include "settings/environment.h"
#include "settings/source_stats.h"
#include "settings/unicode_lower.h"
