#include "platform/store/like_pattern.h"

// Backtracking to the last `%` is quadratic: "%a%a%…%b" over a long run of "a" tries every split
// again. Here the first and last segments are anchored and compared in place, and each segment in
// between is found once, leftmost, by a bit-parallel scan (shift-and) that handles `_` as a
// position every character may take. The leftmost occurrence is always the right one to take: it
// leaves the most text for the segments after it.

namespace {
constexpr std::size_t npos = std::size_t(-1);
constexpr std::size_t wordBits = 64;
} // namespace

LikePattern::LikePattern(const std::vector<char32_t>& pattern) {
    m_segments.emplace_back();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (c == U'\\') {
            // A lone backslash at the end stands for itself; the executor refuses such patterns.
            const char32_t literal = i + 1 < pattern.size() ? pattern[++i] : c;
            m_segments.back().tokens.push_back(std::int32_t(literal));
        } else if (c == U'%') {
            m_open = true;
            // A run of `%` is one: no empty segment between them.
            if (m_segments.size() == 1 || !m_segments.back().tokens.empty())
                m_segments.emplace_back();
        } else if (c == U'_') {
            m_segments.back().tokens.push_back(Segment::anyOne);
        } else {
            m_segments.back().tokens.push_back(std::int32_t(c));
        }
    }
    // Only the segments between the first and the last are searched for.
    for (std::size_t i = 1; i + 1 < m_segments.size(); ++i)
        m_segments[i].prepare();
}

bool LikePattern::matches(const std::vector<char32_t>& text) const {
    const Segment& first = m_segments.front();
    if (!m_open)
        return text.size() == first.size() && first.matchesAt(text, 0);
    const Segment& last = m_segments.back();
    if (first.size() + last.size() > text.size())
        return false;
    const std::size_t limit = text.size() - last.size();
    if (!first.matchesAt(text, 0) || !last.matchesAt(text, limit))
        return false;
    std::size_t at = first.size();
    for (std::size_t i = 1; i + 1 < m_segments.size(); ++i) {
        at = m_segments[i].find(text, at, limit);
        if (at == npos)
            return false;
    }
    return true;
}

bool LikePattern::Segment::matchesAt(const std::vector<char32_t>& text, std::size_t at) const {
    for (std::size_t j = 0; j < tokens.size(); ++j)
        if (tokens[j] != anyOne && char32_t(tokens[j]) != text[at + j])
            return false;
    return true;
}

void LikePattern::Segment::prepare() {
    const std::size_t length = tokens.size();
    m_words = (length + wordBits - 1) / wordBits;
    m_wild.assign(m_words, 0);
    m_ascii.fill(-1);
    for (std::size_t j = 0; j < length; ++j) {
        const std::int32_t token = tokens[j];
        if (token == anyOne) {
            m_wild[j / wordBits] |= std::uint64_t(1) << (j % wordBits);
            continue;
        }
        const char32_t c = char32_t(token);
        std::int32_t& slot = c < 128 ? m_ascii[c] : m_other.try_emplace(c, -1).first->second;
        if (slot < 0) {
            slot = std::int32_t(m_entries.size());
            m_entries.emplace_back();
        }
        m_entries[std::size_t(slot)].positions.push_back(std::uint32_t(j));
    }
    // A character at m_words positions or more gets a mask; at most 64 characters can, so the
    // masks take no more room than the positions they replace.
    for (Entry& e : m_entries) {
        if (e.positions.size() < m_words)
            continue;
        e.dense = std::int32_t(m_dense.size() / m_words);
        m_dense.insert(m_dense.end(), m_wild.begin(), m_wild.end());
        std::uint64_t* mask = m_dense.data() + m_dense.size() - m_words;
        for (std::uint32_t p : e.positions)
            mask[p / wordBits] |= std::uint64_t(1) << (p % wordBits);
        e.positions.clear();
        e.positions.shrink_to_fit();
    }
}

const LikePattern::Segment::Entry* LikePattern::Segment::entry(char32_t c) const {
    if (c < 128) {
        const std::int32_t slot = m_ascii[c];
        return slot < 0 ? nullptr : &m_entries[std::size_t(slot)];
    }
    const auto found = m_other.find(c);
    return found == m_other.end() ? nullptr : &m_entries[std::size_t(found->second)];
}

std::size_t LikePattern::Segment::find(const std::vector<char32_t>& text, std::size_t from,
                                       std::size_t to) const {
    // Bit j of the state: the segment's first j + 1 tokens match the text ending here.
    const std::size_t last = tokens.size() - 1;
    if (m_words == 1) {
        const std::uint64_t wild = m_wild[0];
        const std::uint64_t done = std::uint64_t(1) << last;
        std::uint64_t state = 0;
        for (std::size_t i = from; i < to; ++i) {
            const Entry* e = entry(text[i]);
            state = ((state << 1) | 1) & (e ? m_dense[std::size_t(e->dense)] : wild);
            if (state & done)
                return i + 1;
        }
        return npos;
    }
    std::vector<std::uint64_t> state(m_words, 0), shifted(m_words, 0);
    const std::size_t doneWord = last / wordBits;
    const std::uint64_t done = std::uint64_t(1) << (last % wordBits);
    for (std::size_t i = from; i < to; ++i) {
        std::uint64_t carry = 1;
        for (std::size_t w = 0; w < m_words; ++w) {
            shifted[w] = (state[w] << 1) | carry;
            carry = state[w] >> (wordBits - 1);
        }
        const Entry* e = entry(text[i]);
        if (e && e->dense >= 0) {
            const std::uint64_t* mask = m_dense.data() + std::size_t(e->dense) * m_words;
            for (std::size_t w = 0; w < m_words; ++w)
                state[w] = shifted[w] & mask[w];
        } else {
            for (std::size_t w = 0; w < m_words; ++w)
                state[w] = shifted[w] & m_wild[w];
            if (e)
                for (std::uint32_t p : e->positions) {
                    const std::uint64_t bit = std::uint64_t(1) << (p % wordBits);
                    state[p / wordBits] |= shifted[p / wordBits] & bit;
                }
        }
        if (state[doneWord] & done)
            return i + 1;
    }
    return npos;
}
