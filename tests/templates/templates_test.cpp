/*
 * Checks the table of built-in lesson templates and the JSON text each one carries. It covers
 * picker order and metadata, exact lookup by id, parsing, line ends, byte equality with the lesson
 * files in the source tree, and whether each question can be answered. The content checks walk the
 * parsed JSON through at(), which gives a shared null value for a missing key. check_question then
 * branches on the block's type string. The lessons folder comes from TESSALOOM_SOURCE_DIR when
 * that is set, and otherwise from this source file's location.
 */
#include "templates/templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace tessaloom {
namespace {

// One row per template, in the order the table must have.
struct Expected {
    std::string_view id, title, domain, level;
};

// The picker's order.
constexpr Expected EXPECTED[] = {
    {"algebra-linear-equations", "Linear Equations (Algebra)", "algebra", "beginner"},
    {"physics-newtons-laws", "Newton's Three Laws of Motion (Physics)", "physics", "beginner"},
    {"cs-recursion", "Recursion in Programming (CS)", "computer-science", "intermediate"},
    {"philosophy-stoicism", "Foundations of Stoicism (Philosophy)", "philosophy", "intermediate"},
    {"biology-cell-division", "Cell Division: Mitosis & Meiosis (Biology)", "biology", "intermediate"},
    {"history-renaissance", "The European Renaissance (History)", "history", "beginner"},
};

TEST(BuiltinTemplates, TableInPickerOrder) {
    ASSERT_EQ(BUILTIN_TEMPLATES.size(), std::size(EXPECTED));
    for (std::size_t i = 0; i < BUILTIN_TEMPLATES.size(); ++i) {
        const auto& t = BUILTIN_TEMPLATES[i];
        EXPECT_EQ(t.id, EXPECTED[i].id);
        EXPECT_EQ(t.title, EXPECTED[i].title);
        EXPECT_EQ(t.domain, EXPECTED[i].domain);
        EXPECT_EQ(t.level, EXPECTED[i].level);
    }
}

// Lookup matches only the exact id: a different case, surrounding spaces, a bare prefix, the empty
// string or a lesson id all miss.
TEST(FindTemplate, ExactIdOnly) {
    EXPECT_EQ(find_template("cs-recursion"), &BUILTIN_TEMPLATES[2]);
    for (const auto& t : BUILTIN_TEMPLATES) EXPECT_EQ(find_template(t.id), &t);
    for (std::string_view miss :
         {"CS-recursion", "CS-RECURSION", " cs-recursion", "cs-recursion ", "__none__", "", "cs", "lesson-9c2bbf32"}) {
        EXPECT_EQ(find_template(miss), nullptr) << miss;
    }
}

// Parsing twice must give equal values, and the parsed domain must match the table's field.
TEST(ParseTemplate, EveryTextIsAnObjectAndReadsTheSameTwice) {
    for (const auto& t : BUILTIN_TEMPLATES) {
        JsonValue first = parse_template(t);
        ASSERT_TRUE(first.is_object()) << t.id;
        EXPECT_EQ(first, parse_template(t)) << t.id;
        EXPECT_EQ(first.find("domain")->as_string(), t.domain);
    }
}

// Every newline must follow a carriage return; the byte scan reports the offset of the first one
// that does not.
TEST(ParseTemplate, TextsArePrettyJsonWithCrLfLineEnds) {
    for (const auto& t : BUILTIN_TEMPLATES) {
        ASSERT_FALSE(t.json.empty());
        EXPECT_EQ(t.json.front(), '{') << t.id;
        EXPECT_EQ(t.json.back(), '}') << t.id;
        // A CR LF and a two-space indent before the first key show the text is pretty-printed, not
        // compact.
        EXPECT_NE(t.json.find("\r\n  \"id\": "), std::string_view::npos) << t.id;
        for (std::size_t i = 0; i < t.json.size(); ++i) {
            if (t.json[i] == '\n') {
                // i > 0 keeps the check from reading before the text when its first byte is a
                // newline.
                ASSERT_TRUE(i > 0 && t.json[i - 1] == '\r') << t.id << " at byte " << i;
            }
        }
    }
}

std::filesystem::path lessons_folder() {
    if (const char* root = std::getenv("TESSALOOM_SOURCE_DIR")) {
        return std::filesystem::path(root) / "templates" / "lessons";
    }
    // Three parent_path calls climb from this file to the tree root: tests/templates, then tests,
    // then the root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "templates" / "lessons";
}

// The build step must carry each lesson file over byte for byte, changing
// only its line ends to CR LF and dropping what follows the closing brace.
TEST(ParseTemplate, TextsAreTheLessonFilesWithCrLfLineEnds) {
    for (const auto& t : BUILTIN_TEMPLATES) {
        std::ifstream in(lessons_folder() / (std::string(t.id) + ".json"), std::ios::binary);
        ASSERT_TRUE(in.is_open()) << t.id;
        std::stringstream file;
        file << in.rdbuf();
        std::string lf = file.str();
        while (!lf.empty() && (lf.back() == '\n' || lf.back() == '\r')) lf.pop_back();
        std::string crlf;
        // Drops every CR, then puts one before each LF, so the file compares the same whether
        // saved with LF or CR LF: "a\r\nb" and "a\nb" both become "a\r\nb".
        for (char c : lf) {
            if (c == '\r') continue;
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        EXPECT_TRUE(t.json == crlf) << t.id;
    }
}

// Content checks a reader cannot make: answers that can actually be given.
const JsonValue& at(const JsonValue& v, std::string_view key) {
    // A static null answers every missing key, so the returned reference stays valid and chained
    // lookups never dereference a null pointer.
    static const JsonValue null;
    const JsonValue* found = v.find(key);
    return found ? *found : null;
}

void check_question(const JsonValue& block, const std::string& where) {
    std::string type = at(block, "type").as_string();
    if (type == "multiple_choice") {
        const auto& choices = at(block, "choices").as_array();
        ASSERT_EQ(choices.size(), 4u) << where;
        std::set<std::string> texts;
        std::string ids;
        for (const auto& c : choices) {
            // Joining the ids in order turns the order check into one comparison with "ABCD".
            ids += at(c, "id").as_string();
            texts.insert(at(c, "text").as_string());
        }
        EXPECT_EQ(ids, "ABCD") << where;
        // A set of texts with fewer than four entries means two choices read the same.
        EXPECT_EQ(texts.size(), 4u) << where << ": choices repeat";
        std::string correct = at(block, "correct_id").as_string();
        // correct_id must be one letter found among the ids; the length test stops a text such as
        // "AB" from passing as a substring.
        EXPECT_TRUE(correct.size() == 1 && ids.find(correct) != std::string::npos) << where;
        EXPECT_FALSE(at(block, "prompt").as_string().empty()) << where;
    } else if (type == "fill_in_blank") {
        const auto& tmpl = at(block, "template").as_string();
        // Three underscores mark the blank the learner fills in.
        EXPECT_NE(tmpl.find("___"), std::string::npos) << where;
        const auto& answers = at(block, "answers").as_array();
        ASSERT_FALSE(answers.empty()) << where;
        for (const auto& a : answers) {
            // Typed answers are trimmed before the comparison, so an accepted
            // answer with a blank at either end could never be matched.
            const auto& s = a.as_string();
            ASSERT_FALSE(s.empty()) << where;
            EXPECT_NE(s.front(), ' ') << where;
            EXPECT_NE(s.back(), ' ') << where;
        }
    } else if (type == "slider_explore") {
        double min = at(block, "min").number_as_double();
        double max = at(block, "max").number_as_double();
        double step = at(block, "step").number_as_double();
        const auto& range = at(block, "target_range").as_array();
        ASSERT_EQ(range.size(), 2u) << where;
        double lo = range[0].number_as_double(), hi = range[1].number_as_double();
        EXPECT_LT(min, max) << where;
        EXPECT_GT(step, 0) << where;
        EXPECT_TRUE(min <= lo && lo <= hi && hi <= max) << where;
        // The slider starts half-way; starting inside the target would give
        // the answer away.
        double start = (min + max) * 0.5;
        EXPECT_FALSE(lo <= start && start <= hi) << where;
        // Some slider position lands in the target.
        bool reachable = false;
        // Walks from min in steps of step; for example, min 0, max 10 and step 3 visit 0, 3, 6, 9,
        // so a target of 4 to 5 would be unreachable.
        for (double v = min; v <= max && !reachable; v += step) reachable = lo <= v && v <= hi;
        EXPECT_TRUE(reachable) << where;
    } else if (type == "match_pairs") {
        const auto& pairs = at(block, "pairs").as_array();
        ASSERT_EQ(pairs.size(), 3u) << where;
        std::set<std::string> lefts;
        for (const auto& p : pairs) lefts.insert(at(p, "left").as_string());
        // The three left sides must all differ; the right sides are not checked for repeats.
        EXPECT_EQ(lefts.size(), 3u) << where;
    } else if (type == "flashcard") {
        EXPECT_FALSE(at(block, "front").as_string().empty()) << where;
        EXPECT_FALSE(at(block, "back").as_string().empty()) << where;
    } else {
        // Any other type string fails, so a new question kind needs its own branch here.
        ADD_FAILURE() << where << ": unexpected question kind " << type;
    }
}

// Checks each step's second block, the check question, and every variant in its concept's rotation
// pool.
TEST(ParseTemplate, QuestionsCanBeAnswered) {
    for (const auto& t : BUILTIN_TEMPLATES) {
        JsonValue lesson = parse_template(t);
        const auto& steps = at(lesson, "steps").as_array();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            std::string where = std::string(t.id) + " step " + std::to_string(i + 1);
            check_question(at(steps[i], "blocks").as_array().at(1), where + " check");
            const auto& pool = at(at(steps[i], "concept"), "rotation_pool").as_array();
            for (std::size_t j = 0; j < pool.size(); ++j) {
                check_question(at(pool[j], "question_block"), where + " variant " + std::to_string(j + 1));
            }
        }
    }
}

}  // namespace
}  // namespace tessaloom
