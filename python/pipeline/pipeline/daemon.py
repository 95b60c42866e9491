"""Stand-in lesson-generation daemon.

Speaks the daemon protocol over its standard streams: one ready line, then
for every request line some progress lines and exactly one "lesson" or
"error" line. It ends when its input closes. Lessons are built offline and
deterministically from the request; no service is called, and neither the
request, its API key nor the environment is ever written anywhere.

Scripted mode: when TESSALOOM_DAEMON_SCRIPT names a file, the daemon
replays that file instead, one JSON action per line (blank lines and lines
starting with "#" are skipped):

    {"ready": true}                    the ready line
    {"out": "text"}                    text and a line feed on stdout
    {"out_raw": "text"}                text on stdout as it stands
    {"out_hex": "ff0a"}                raw bytes on stdout
    {"err": "text"}, {"err_raw": ...}, {"err_hex": ...}   the same on stderr
    {"err_repeat": "line {i}", "count": N}   N stderr lines, {i} = 1..N
    {"sleep_ms": N}                    pause
    {"read": true}                     take one request line (end of input: exit 0)
    {"lesson": true}                   the lesson line for the last request taken
    {"close_stdin": true}              close standard input
    {"close_stdout": true}             close standard output (stderr stays open)
    {"wait_eof": true}                 read standard input to its end
    {"tally": "path"}                  from now on, keep in that file the number of
                                       request lines taken (by read and wait_eof),
                                       counted from the start; never their content
    {"exit": N}                        end at once with exit code N

The end of the script ends the process with exit code 0; a script still
running after 60 seconds ends with exit code 124.
"""

import hashlib
import json
import os
import sys
import threading
import time

PROTOCOL_VERSION = "2.0"
SCRIPT_ENV = "TESSALOOM_DAEMON_SCRIPT"

ALL_KINDS = (
    "text",
    "multiple_choice",
    "numeric_input",
    "math_display",
    "math_input",
    "flashcard",
    "fill_in_blank",
    "drag_order",
    "slider_explore",
    "reveal_ladder",
    "match_pairs",
)

# The kinds a learner answers; concept variants are made of these only.
ANSWERABLE_KINDS = (
    "multiple_choice",
    "numeric_input",
    "math_input",
    "fill_in_blank",
    "drag_order",
    "match_pairs",
)

DIFFICULTIES = ("beginner", "intermediate", "advanced")
VERSION = {"major": 1, "minor": 0}


def _write(stream, data):
    stream.write(data)
    stream.flush()


def emit(message):
    line = json.dumps(message, ensure_ascii=False, separators=(",", ":")) + "\n"
    # A request may carry a lone surrogate as a \u escape; it cannot be
    # written as UTF-8 and must not end the daemon.
    _write(sys.stdout.buffer, line.encode("utf-8", errors="replace"))


def ready_line():
    return {"type": "ready", "schema_versions": [PROTOCOL_VERSION]}


# --- lesson building -------------------------------------------------------


def _text(value, default=""):
    return value if isinstance(value, str) else default


def _rotation_count(request):
    value = request.get("rotation_count", 3)
    if isinstance(value, bool) or not isinstance(value, int):
        return 3
    return max(0, min(value, 255))


def _enabled_kinds(request):
    value = request.get("enabled_block_types")
    if not isinstance(value, list):
        return list(ALL_KINDS)
    kinds = []
    for kind in value:
        if kind in ALL_KINDS and kind not in kinds:
            kinds.append(kind)
    return kinds


def _block(kind, block_id, topic):
    base = {"type": kind, "id": block_id, "version": dict(VERSION)}
    if kind == "text":
        base["content"] = f"An introduction to {topic}."
    elif kind == "multiple_choice":
        base.update(
            prompt=f"Which statement about {topic} is true?",
            choices=[
                {"id": "a", "text": f"{topic} is the subject of this lesson."},
                {"id": "b", "text": f"{topic} is not mentioned here."},
                {"id": "c", "text": "None of the above."},
            ],
            correct_id="a",
            explanation=f"This lesson is about {topic}.",
        )
    elif kind == "numeric_input":
        base.update(
            prompt="How much is 2 + 2?",
            expected=4.0,
            tolerance=0.01,
            units="",
            bind="answer_number",
            explanation="2 + 2 = 4.",
        )
    elif kind == "math_display":
        base["latex"] = "a^2 + b^2 = c^2"
    elif kind == "math_input":
        base.update(
            prompt="Simplify x + x.",
            expected="2*x",
            grading={"method": "symbolic"},
            bind="answer_expression",
            explanation="x + x = 2x.",
        )
    elif kind == "flashcard":
        base.update(front=topic, back=f"The subject of this lesson: {topic}.")
    elif kind == "fill_in_blank":
        base.update(
            template="This lesson is about ___.",
            answers=[topic],
            explanation=f"The lesson is about {topic}.",
        )
    elif kind == "drag_order":
        base.update(
            prompt="Put the steps of studying in order.",
            items=[
                {"id": "read", "text": "Read"},
                {"id": "practise", "text": "Practise"},
                {"id": "review", "text": "Review"},
            ],
            correct_order=["read", "practise", "review"],
            explanation="Read first, then practise, then review.",
        )
    elif kind == "slider_explore":
        base.update(
            prompt="Move the slider to a value between 4 and 6.",
            min=0.0,
            max=10.0,
            step=1.0,
            target_range=[4.0, 6.0],
        )
    elif kind == "reveal_ladder":
        base.update(
            prompt=f"What is {topic} about?",
            rungs=[
                {"level": 1, "text": "Think about the title."},
                {"level": 2, "text": f"The title is {topic}."},
            ],
        )
    elif kind == "match_pairs":
        base.update(
            prompt="Match each term with its meaning.",
            pairs=[
                {"left": "topic", "right": topic},
                {"left": "lesson", "right": "what you are reading"},
            ],
            explanation="Each term sits beside its meaning.",
        )
    return base


def _variant_kinds(kinds):
    """The answerable kinds the request enables, in the request's order; a
    multiple-choice question when it enables none, so a concept can still be
    practised."""
    answerable = [kind for kind in kinds if kind in ANSWERABLE_KINDS]
    return answerable or ["multiple_choice"]


def _concept(lesson_id, topic, count, kinds):
    concept_id = f"{lesson_id}-concept"
    variant_kinds = _variant_kinds(kinds)
    pool = []
    for i in range(count):
        rotation_id = f"{concept_id}-rotation-{i + 1}"
        kind = variant_kinds[i % len(variant_kinds)]
        question = _block(kind, f"{rotation_id}-question", topic)
        if kind == "multiple_choice":
            question["prompt"] = f"Variant {i + 1}: which statement about {topic} is true?"
        elif kind == "fill_in_blank":
            question["template"] = f"Variant {i + 1}: {question['template']}"
        else:
            question["prompt"] = f"Variant {i + 1}: {question['prompt']}"
        pool.append(
            {
                "id": rotation_id,
                "concept_id": concept_id,
                "question_block": question,
                "difficulty_variant": DIFFICULTIES[i % len(DIFFICULTIES)],
                "surface_form": f"variant {i + 1}",
            }
        )
    return {
        "id": concept_id,
        "name": topic,
        "rule_explanation": {
            "id": f"{concept_id}-rule",
            "concept_id": concept_id,
            "rule_statement": f"This lesson is about {topic}.",
            "pattern_examples": [f"{topic} is the subject of this lesson."],
        },
        "rotation_pool": pool,
        "mastery_threshold": 1,
    }


def build_lesson(request):
    """The lesson for a request: an introduction step with a text block and
    the concept, then one step per enabled block kind."""
    topic = _text(request.get("topic_slug")).strip() or "lesson"
    kinds = _enabled_kinds(request)
    count = _rotation_count(request)
    identity = json.dumps(
        {
            "topic": topic,
            "difficulty": _text(request.get("difficulty")),
            "language": _text(request.get("target_language")),
            "kinds": kinds,
            "count": count,
            "style": _text(request.get("pedagogy_style")),
        },
        sort_keys=True,
    )
    lesson_id = "lesson-" + hashlib.sha256(identity.encode("utf-8")).hexdigest()[:16]
    steps = [
        {
            "id": f"{lesson_id}-step-1",
            "title": f"Introduction: {topic}",
            "blocks": [_block("text", f"{lesson_id}-intro", topic)],
            "advance_on": "manual",
            "concept": _concept(lesson_id, topic, count, kinds),
        }
    ]
    for n, kind in enumerate(kinds, start=2):
        steps.append(
            {
                "id": f"{lesson_id}-step-{n}",
                "title": kind.replace("_", " ").capitalize(),
                "blocks": [_block(kind, f"{lesson_id}-{kind}", topic)],
                "advance_on": "submit",
            }
        )
    return {
        "id": lesson_id,
        "schema_version": dict(VERSION),
        "title": topic,
        "domain": "general",
        "objective_id": f"{lesson_id}-objective",
        "estimated_seconds": 60 * len(steps),
        "steps": steps,
        "signals": {"score": {"type": "number", "init": 0}},
        "metadata": {
            "generator": "offline stand-in",
            "difficulty": _text(request.get("difficulty")),
            "target_language": _text(request.get("target_language")),
        },
    }


def answer(line):
    """The reply lines for one request line."""
    try:
        request = json.loads(line)
    except ValueError:
        return [{"type": "error", "message": "request is not valid JSON"}]
    if not isinstance(request, dict) or request.get("type") != "generate":
        return [{"type": "error", "message": "unsupported request type"}]
    if request.get("schema_version") != PROTOCOL_VERSION:
        return [{"type": "error", "message": "unsupported request schema version"}]
    replies = [
        {"type": "progress", "step_title": "Reading the request", "step_n": 1, "total_steps": 3},
        {"type": "progress", "step_title": "Building the steps", "step_n": 2, "total_steps": 3},
    ]
    try:
        lesson = build_lesson(request)
    except Exception as error:  # the message could quote the request
        return replies + [{"type": "error", "message": f"internal error: {type(error).__name__}"}]
    replies.append({"type": "progress", "step_title": "Building the concept", "step_n": 3, "total_steps": 3})
    replies.append({"type": "lesson", "payload": lesson})
    return replies


def serve():
    emit(ready_line())
    for raw in sys.stdin.buffer:
        line = raw.decode("utf-8", errors="replace").strip()
        if not line:
            continue
        for reply in answer(line):
            emit(reply)


# --- scripted mode -----------------------------------------------------------


def _finish(code):
    try:
        sys.stdout.flush()
        sys.stderr.flush()
    finally:
        os._exit(code)


SCRIPT_LIFETIME_SECONDS = 60


def run_script(path):
    # A script that waits for something its test never sends must not hang
    # the test run: the process ends on its own after a while.
    watchdog = threading.Timer(SCRIPT_LIFETIME_SECONDS, lambda: os._exit(124))
    watchdog.daemon = True
    watchdog.start()
    with open(path, encoding="utf-8") as f:
        actions = [json.loads(s) for s in f if s.strip() and not s.lstrip().startswith("#")]
    out, err = sys.stdout.buffer, sys.stderr.buffer
    last_request = {}
    tally = None
    taken = 0

    def took(lines):
        nonlocal taken
        taken += lines
        if tally:
            with open(tally, "w", encoding="utf-8") as f:
                f.write(str(taken))

    for action in actions:
        if action.get("ready"):
            emit(ready_line())
        elif "out" in action:
            _write(out, (action["out"] + "\n").encode("utf-8"))
        elif "out_raw" in action:
            _write(out, action["out_raw"].encode("utf-8"))
        elif "out_hex" in action:
            _write(out, bytes.fromhex(action["out_hex"]))
        elif "err" in action:
            _write(err, (action["err"] + "\n").encode("utf-8"))
        elif "err_raw" in action:
            _write(err, action["err_raw"].encode("utf-8"))
        elif "err_hex" in action:
            _write(err, bytes.fromhex(action["err_hex"]))
        elif "err_repeat" in action:
            text = action["err_repeat"]
            for i in range(1, int(action.get("count", 1)) + 1):
                err.write((text.replace("{i}", str(i)) + "\n").encode("utf-8"))
            err.flush()
        elif "sleep_ms" in action:
            time.sleep(action["sleep_ms"] / 1000)
        elif action.get("read"):
            raw = sys.stdin.buffer.readline()
            if not raw:
                _finish(0)
            took(1)
            try:
                last_request = json.loads(raw)
            except ValueError:
                last_request = {}
        elif action.get("lesson"):
            emit({"type": "lesson", "payload": build_lesson(last_request)})
        elif action.get("close_stdin"):
            sys.stdin.close()
            os.close(0)
        elif action.get("close_stdout"):
            sys.stdout.flush()
            os.close(1)
        elif action.get("wait_eof"):
            while chunk := sys.stdin.buffer.read1(65536):
                took(chunk.count(b"\n"))
        elif "tally" in action:
            tally = action["tally"]
            took(0)
        elif "exit" in action:
            _finish(int(action["exit"]))
    _finish(0)


def main():
    script = os.environ.get(SCRIPT_ENV)
    try:
        if script:
            run_script(script)
        else:
            serve()
    except (BrokenPipeError, KeyboardInterrupt):
        # The program went away; there is nobody left to answer.
        os._exit(0)


if __name__ == "__main__":
    main()
