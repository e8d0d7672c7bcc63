#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A LIKE pattern read as PostgreSQL reads it: `%` stands for any run of characters, `_` for any one,
// and a backslash takes the next character as it is. Compiled once per statement; a match costs
// time linear in the text (times the pattern's length in 64-bit words), whatever the pattern, so
// no search text can hold the store's worker for long.
class LikePattern {
public:
    // `pattern` as code points, already folded when the match ignores case.
    explicit LikePattern(const std::vector<char32_t>& pattern);

    bool matches(const std::vector<char32_t>& text) const;

private:
    // The characters between two `%`: code points, or anyOne for `_`. Every token stands for
    // exactly one character, so a segment matches a fixed length of text.
    class Segment {
    public:
        static constexpr std::int32_t anyOne = -1;

        std::vector<std::int32_t> tokens;

        std::size_t size() const { return tokens.size(); }
        bool matchesAt(const std::vector<char32_t>& text, std::size_t at) const;
        // One past the end of the first occurrence inside text[from, to), or npos.
        std::size_t find(const std::vector<char32_t>& text, std::size_t from, std::size_t to) const;
        // Builds the tables find() needs.
        void prepare();

    private:
        // Which positions a character of the text may stand at: a full bit mask for characters the
        // segment holds often, the list of positions for the rest. Either costs at most about one
        // pass over the mask's words per character of the text, and the tables stay small.
        struct Entry {
            std::int32_t dense = -1; // index of the mask in m_dense
            std::vector<std::uint32_t> positions;
        };
        const Entry* entry(char32_t c) const;

        std::size_t m_words = 0;
        std::vector<std::uint64_t> m_wild;  // positions of `_`
        std::vector<std::uint64_t> m_dense; // m_words per mask, `_` positions included
        std::vector<Entry> m_entries;
        std::array<std::int32_t, 128> m_ascii{};
        std::unordered_map<char32_t, std::int32_t> m_other;
    };

    std::vector<Segment> m_segments;
    bool m_open = false; // holds a `%`
};
