#pragma once
// Learner session and lesson files: the concept-mastery engine, the learner
// record, the lesson file envelope with its loading and atomic saving.
#include "platform/clock.h"
#include "session/learner_session.h"
#include "session/lesson_file.h"
#include "session/lesson_session.h"
#include "session/session_records.h"
#include "session/slugify.h"
