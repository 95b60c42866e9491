#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaloom {

// The language-model service the daemon is to call, copied from Settings.
struct ProviderConfig {
    std::string base_url;
    std::string api_key;
    std::string model;

    friend bool operator==(const ProviderConfig&, const ProviderConfig&) = default;
};

// One order to the lesson-generation daemon; fields in the order of the
// keys of its request line.
struct GenerateRequest {
    std::string type = "generate";
    std::string schema_version = "2.0";
    std::string topic_slug;
    std::string difficulty;
    std::string source_material;
    std::string instruction_prompt;
    std::string target_language;
    ProviderConfig provider;
    std::optional<std::uint8_t> rotation_count;
    std::optional<std::vector<std::string>> enabled_block_types;
    std::optional<std::string> pedagogy_style;
    std::optional<std::string> source_folder;

    friend bool operator==(const GenerateRequest&, const GenerateRequest&) = default;
};

// The request with `source_folder` set to `folder` trimmed of white space,
// or absent when there is no folder or it is blank.
GenerateRequest with_source_folder(GenerateRequest request, const std::optional<std::string>& folder);

// The request as one compact JSON object, keys in declaration order, absent
// optional fields left out; no line feed.
std::string request_line(const GenerateRequest& request);

}  // namespace tessaloom
