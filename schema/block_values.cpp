/*
 * Converts text, flashcard, multiple-choice and fill-in-blank blocks, along with their Version and
 * Choice parts, into JsonValue objects built one entry at a time. Block converters nest
 * version_to_value and choice_to_value for their sub-records and put in every required field. They
 * add explanation only when the optional holds a string.
 */
#include "schema/block_values.h"

namespace tessaloom {

// Each number goes in as its own entry, so a Version of {1, 2} becomes major 1 and minor 2.
JsonValue version_to_value(const Version& version) {
    JsonValue::Object o;
    o.emplace("major", JsonValue(version.major));
    o.emplace("minor", JsonValue(version.minor));
    return JsonValue(std::move(o));
}

JsonValue choice_to_value(const Choice& choice) {
    JsonValue::Object o;
    o.emplace("id", JsonValue(choice.id));
    o.emplace("text", JsonValue(choice.text));
    return JsonValue(std::move(o));
}

JsonValue text_block_to_value(const TextBlock& block) {
    JsonValue::Object o;
    o.emplace("id", JsonValue(block.id));
    o.emplace("version", version_to_value(block.version));
    o.emplace("content", JsonValue(block.content));
    return JsonValue(std::move(o));
}

JsonValue flashcard_block_to_value(const FlashcardBlock& block) {
    JsonValue::Object o;
    o.emplace("id", JsonValue(block.id));
    o.emplace("version", version_to_value(block.version));
    o.emplace("front", JsonValue(block.front));
    o.emplace("back", JsonValue(block.back));
    return JsonValue(std::move(o));
}

// The choices entry is always present, and an empty vector yields an empty array. The array is
// reserved to the choice count and then filled in list order, so the value keeps the block's
// choice order.
JsonValue multiple_choice_block_to_value(const MultipleChoiceBlock& block) {
    JsonValue::Object o;
    o.emplace("id", JsonValue(block.id));
    o.emplace("version", version_to_value(block.version));
    o.emplace("prompt", JsonValue(block.prompt));
    JsonValue::Array choices;
    choices.reserve(block.choices.size());
    for (const Choice& c : block.choices) choices.push_back(choice_to_value(c));
    o.emplace("choices", JsonValue(std::move(choices)));
    o.emplace("correct_id", JsonValue(block.correct_id));
    if (block.explanation) o.emplace("explanation", JsonValue(*block.explanation));
    return JsonValue(std::move(o));
}

JsonValue fill_in_blank_block_to_value(const FillInBlankBlock& block) {
    JsonValue::Object o;
    o.emplace("id", JsonValue(block.id));
    o.emplace("version", version_to_value(block.version));
    o.emplace("template", JsonValue(block.template_));
    JsonValue::Array answers;
    answers.reserve(block.answers.size());
    // Each accepted answer becomes a string value in the same order, and answers appears even when
    // the list is empty.
    for (const std::string& a : block.answers) answers.push_back(JsonValue(a));
    o.emplace("answers", JsonValue(std::move(answers)));
    if (block.explanation) o.emplace("explanation", JsonValue(*block.explanation));
    return JsonValue(std::move(o));
}

}  // namespace tessaloom
