#pragma once
// Learner session and lesson files: the concept-mastery engine, the learner
// record, the lesson file envelope with its loading and atomic saving.
#include "platform/clock.h"
#include "session/lesson_session.h"
