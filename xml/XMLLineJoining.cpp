#include "xml/XMLLineJoining.h"

#include <algorithm>
#include <string_view>

// Every character of a document given as text passes through here before the
// parser sees it, so this walks raw characters, once: each line is followed to
// its end, which also tells whether its line break stands in character data or
// inside markup.

namespace {

using namespace std::string_view_literals;

// The first character from next on that is one of those wanted, or end.
template <typename... Wanted>
const char16_t* findFirstOf(const char16_t* next, const char16_t* end, Wanted... wanted)
{
    return std::find_if(next, end, [=](char16_t c) { return ((c == wanted) || ...); });
}

class MarkupTracker {
public:
    // Follows the characters from next up to the line feed ending the line (or
    // the end of the text) and returns where it stopped.
    const char16_t* followLine(const char16_t* next, const char16_t* end)
    {
        while (next != end && *next != u'\n')
            next = consume(next, end);
        return next;
    }

    bool insideMarkup() const { return state != State::CharacterData; }

private:
    enum class State {
        CharacterData,
        Tag,
        ProcessingInstruction,
        Comment,
        CDATASection,
        Declaration, // <!DOCTYPE ...>
        InternalSubset, // between the declarations inside its [ ]
        SubsetDeclaration, // <!ENTITY ...> and the like inside the subset
    };

    // Steps over what the current state lets it step over, stopping at a line feed.
    const char16_t* consume(const char16_t* next, const char16_t* end)
    {
        switch (state) {
        case State::CharacterData:
            next = findFirstOf(next, end, u'<', u'\n');
            return next == end || *next == u'\n' ? next : openMarkup(next, end, State::CharacterData);
        case State::Tag:
            return consumeQuotable(next, end, State::CharacterData);
        case State::ProcessingInstruction:
            return consumeUntil(next, end, u"?>"sv);
        case State::Comment:
            return consumeUntil(next, end, u"-->"sv);
        case State::CDATASection:
            return consumeUntil(next, end, u"]]>"sv);
        case State::Declaration:
            return consumeQuotable(next, end, State::CharacterData);
        case State::InternalSubset:
            next = findFirstOf(next, end, u'<', u']', u'\n');
            if (next == end || *next == u'\n')
                return next;
            if (*next == u'<')
                return openMarkup(next, end, State::InternalSubset);
            state = State::Declaration;
            return next + 1;
        case State::SubsetDeclaration:
            return consumeQuotable(next, end, State::InternalSubset);
        }
        return end;
    }

    const char16_t* openMarkup(const char16_t* open, const char16_t* end, State from)
    {
        resume = from;
        const char16_t second = end - open > 1 ? open[1] : 0;
        if (second == u'?')
            return enter(State::ProcessingInstruction, open + 2);
        if (startsWith(open, end, u"<!--"sv))
            return enter(State::Comment, open + 4);
        if (from == State::InternalSubset)
            return enter(State::SubsetDeclaration, open + 1);
        if (second != u'!')
            return enter(State::Tag, open + 1);
        if (startsWith(open, end, u"<![CDATA["sv))
            return enter(State::CDATASection, open + 9);
        return enter(State::Declaration, open + 2);
    }

    static bool startsWith(const char16_t* at, const char16_t* end, std::u16string_view token)
    {
        return std::u16string_view(at, size_t(end - at)).starts_with(token);
    }

    const char16_t* enter(State markup, const char16_t* next)
    {
        state = markup;
        return next;
    }

    // Markup that ends at a fixed delimiter, whatever it holds.
    const char16_t* consumeUntil(const char16_t* next, const char16_t* end, std::u16string_view delimiter)
    {
        next = findFirstOf(next, end, delimiter.front(), u'\n');
        if (next == end || *next == u'\n')
            return next;
        if (!startsWith(next, end, delimiter))
            return next + 1;
        state = resume;
        return next + delimiter.size();
    }

    // Markup that ends at a '>' outside quoted values and literals; in a DOCTYPE,
    // a '[' there opens the internal subset.
    const char16_t* consumeQuotable(const char16_t* next, const char16_t* end, State after)
    {
        if (quote != 0) {
            next = findFirstOf(next, end, quote, u'\n');
            if (next == end || *next == u'\n')
                return next;
            quote = 0;
            return next + 1;
        }
        const char16_t subsetOpen = state == State::Declaration ? u'[' : u'>';
        next = findFirstOf(next, end, u'>', u'"', u'\'', u'\n', subsetOpen);
        if (next == end || *next == u'\n')
            return next;
        if (*next == u'>')
            state = after;
        else if (*next == u'[')
            state = State::InternalSubset;
        else
            quote = *next;
        return next + 1;
    }

    State state = State::CharacterData;
    State resume = State::CharacterData; // where a comment, PI or CDATA section returns to
    char16_t quote = 0; // the open quote, or 0
};

// Gathers the joined text into pieces of a useful size for take: most lines are short.
class Pieces {
public:
    explicit Pieces(const std::function<bool(QStringView)>& take)
        : take(take)
    {
    }

    bool append(QStringView text)
    {
        if (used + text.size() > kUnits && !flush())
            return false;
        if (text.size() > kUnits)
            return take(text);
        std::copy_n(text.utf16(), text.size(), gathered + used);
        used += text.size();
        return true;
    }

    bool flush()
    {
        const bool more = used == 0 || take(QStringView(gathered, used));
        used = 0;
        return more;
    }

private:
    static constexpr qsizetype kUnits = 8 * 1024;

    const std::function<bool(QStringView)>& take;
    char16_t gathered[kUnits];
    qsizetype used = 0;
};

// QStringView::trimmed, without a call for the few characters of indentation.
QStringView trimmed(const char16_t* begin, const char16_t* end)
{
    while (begin != end && QChar::isSpace(*begin))
        ++begin;
    while (end != begin && QChar::isSpace(end[-1]))
        --end;
    return QStringView(begin, end);
}

} // namespace

void joinLines(QStringView text, const std::function<bool(QStringView)>& take)
{
    const char16_t* const end = text.utf16() + text.size();
    Pieces pieces(take);
    MarkupTracker tracker;
    for (const char16_t* line = text.utf16();;) {
        const char16_t* const lineEnd = tracker.followLine(line, end);
        if (!pieces.append(trimmed(line, lineEnd)))
            return;
        if (lineEnd == end)
            break;
        if (tracker.insideMarkup() && !pieces.append(u" "))
            return;
        line = lineEnd + 1;
    }
    pieces.flush();
}
