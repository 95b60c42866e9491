#pragma once
// The built-in lesson templates.
#include "templates/lesson_template.h"
