/*
 * Builds a paged dictionary of words in English and the current language, and keeps a message as
 * page and index pairs into it, so one message can be sent in English and shown in the reader's
 * language. Build has to run before words are mapped or looked up, and a pair only means something
 * against the pages it was mapped on, because another language sorts the words differently. A
 * non-empty raw string overrides the pair at the same position. The display, sending and drawing
 * methods all resolve words through WordAt.
 */
#include "world/online/RuneMessage.h"

#include <algorithm>
#include <map>
#include <set>

#include "content/DialogMgr.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "content/Catalogs.h"
#include "core/Settings.h"
#include "world/player/PlayerMgr.h"

namespace {

int FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    size_t i = 0;
    return Utf8::Next(s, i);
}

std::string Encode(int cp) {
    std::string out;
    Utf8::Append(out, cp);
    return out;
}

// Draws a received word as the plain characters it holds: no "[x]" token of
// another player's text becomes a button glyph.
void DrawPlain(const std::string& s, Vector2 pen, Color color, float size) {
    // Utf8::Next moves i past the character it reads, so the loop has no step of its own.
    for (size_t i = 0; i < s.size();) {
        int cp = Utf8::Next(s, i);
        pen.X += Text::DrawCharacter(cp, pen, color, size, Text::ALIGN_LEFT);
    }
}

float PlainWidth(const std::string& s, float size) {
    float w = 0;
    for (size_t i = 0; i < s.size();) w += Text::GetCharWidth(Utf8::Next(s, i)) * size;
    return w;
}

}  // namespace

// Small ASCII and Latin-1 letters stand 32 above their capitals, so 233 gives 201. 247 is the
// division sign, not a letter, and the capital of 255 lies outside Latin-1 at 376. The dotless i,
// 305, is left alone because 304 is the dotted capital.
int RuneMessage::UpperCase(int cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp >= 224 && cp <= 254 && cp != 247) return cp - 32;
    if (cp == 255) return 376;
    if (cp >= 256 && cp <= 383 && cp % 2 == 1 && cp != 305) return cp - 1;
    return cp;
}

// Expects a capital, so callers run UpperCase first: 233 becomes 201, then 'E'. Values not listed,
// such as 199, come back unchanged and head a group of their own.
int RuneMessage::FoldAccent(int cp) {
    if ((cp >= 192 && cp <= 196) || cp == 198) return 'A';
    if (cp >= 200 && cp <= 203) return 'E';
    if (cp >= 204 && cp <= 207) return 'I';
    if (cp == 209) return 'N';
    if ((cp >= 210 && cp <= 214) || cp == 338) return 'O';
    if (cp >= 217 && cp <= 220) return 'U';
    if (cp == 221 || cp == 376) return 'Y';
    return cp;
}

// Works on whole code points, so accented Latin-1 capitals are lowered too; 215 is the
// multiplication sign and stays.
std::string RuneMessage::Lower(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        int cp = Utf8::Next(s, i);
        if (cp >= 'A' && cp <= 'Z') cp += 32;
        else if (cp >= 192 && cp <= 222 && cp != 215) cp += 32;
        Utf8::Append(out, cp);
    }
    return out;
}

std::string RuneMessage::Capitalised(const std::string& s) {
    if (s.empty()) return s;
    size_t i = 0;
    const int first = Utf8::Next(s, i);
    if (i >= s.size()) return Encode(UpperCase(first));   // one character: wholly in capitals
    // i now stands after the first character, however many bytes it took, so the rest is copied
    // whole.
    return Encode(UpperCase(first)) + s.substr(i);
}

void RuneMessage::Reset() {
    letters.clear();
    words.clear();
}

// Without a dialog catalog the list stays empty, and Build still makes the page of punctuation
// marks.
void RuneMessage::Init() {
    std::vector<std::pair<std::string, std::string>> entries;
    if (Catalogs::dialog)
        for (int id = FIRST_WORD_ID; id <= LAST_WORD_ID; ++id)
            entries.emplace_back(Catalogs::dialog->GetEnglishLocStr(id), Catalogs::dialog->GetLocStr(id));
    Build(entries, Locale::language);
}

// Lowers and sorts the entries, cuts them into pages, then adds the marks. Each page pushed to
// words gets one label in letters, so the two lists must grow together. Of two entries with the
// same lower-case English text, the first is kept.
void RuneMessage::Build(const std::vector<std::pair<std::string, std::string>>& entries, int language) {
    Reset();
    std::vector<DictionaryWord> sorted;
    std::set<std::string> seen;
    for (const auto& [eng, loc] : entries) {
        if (eng.empty()) continue;
        DictionaryWord w;
        w.engTextStr = w.engText = Lower(eng);
        if (!seen.insert(w.engText).second) continue;   // English texts are keys
        w.fEngText = Capitalised(w.engText);
        // An entry without a translation is shown in English.
        w.locTextStr = w.locText = Lower(loc.empty() ? eng : loc);
        w.fLocText = Capitalised(w.locText);
        sorted.push_back(std::move(w));
    }
    // The comparison goes by bytes, so a word starting with an accented letter sorts after "z";
    // the grouping below brings it back under its plain letter. Equal texts keep their entry
    // order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DictionaryWord& a, const DictionaryWord& b) { return a.locText < b.locText; });

    if (language == JAPANESE) {
        // The added 1 keeps the page count at 12 or less: 373 words give 32 a page, so 11 full
        // pages and one of 21.
        const size_t per = sorted.size() / 12 + 1;
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i % per == 0) {
                // The size is read before the new page is added, so labels start at "1".
                letters.push_back(std::to_string(words.size() + 1));
                words.emplace_back();
            }
            words.back().push_back(sorted[i]);
        }
    } else {
        // Groups by folded capital, in order of first appearance.
        std::vector<std::pair<int, std::vector<DictionaryWord>>> groups;
        // Maps a letter to its index in groups; an index stays valid when the vector grows, where
        // a pointer might not.
        std::map<int, size_t> groupOf;
        for (DictionaryWord& w : sorted) {
            const int letter = FoldAccent(UpperCase(FirstCodePoint(w.fLocText)));
            auto it = groupOf.find(letter);
            if (it == groupOf.end()) {
                it = groupOf.emplace(letter, groups.size()).first;
                groups.emplace_back(letter, std::vector<DictionaryWord>{});
            }
            groups[it->second].second.push_back(std::move(w));
        }
        int c = 0;
        for (auto& [letter, list] : groups) {
            int n = static_cast<int>(list.size());
            // A group joins the current page only while the sum stays below PAGE_SIZE: with 20
            // words there, a group of 18 joins and one of 19 opens a new page. The test for no
            // pages makes the first group open one, which letters.back() below relies on.
            if (c + n >= PAGE_SIZE || words.empty()) {
                letters.push_back(Encode(letter));
                words.emplace_back();
                c = 0;
            } else {
                letters.back() += Encode(letter);
            }
            int added = 0;
            for (DictionaryWord& w : list) {
                // Tests the real page size, so a long group runs on under the same label: 50 words
                // fill one page with 39 and put 11 on the next.
                if (static_cast<int>(words.back().size()) >= PAGE_SIZE) {
                    letters.push_back(Encode(letter));
                    words.emplace_back();
                    n -= added + 1;
                    c = 0;
                }
                words.back().push_back(std::move(w));
                ++added;
            }
            c += n;
        }
    }
    letters.push_back("#");
    words.emplace_back();
    for (const char* mark : {":", ".", ",", "?", "!"}) {
        DictionaryWord w;
        w.engTextStr = w.engText = w.fEngText = w.locTextStr = w.locText = w.fLocText = mark;
        words.back().push_back(w);
    }
}

// The pointer leads into the static pages and is good only until the next Build or Reset.
const DictionaryWord* RuneMessage::Word(int letter, int word) {
    if (letter < 0 || letter >= static_cast<int>(words.size())) return nullptr;
    const auto& page = words[static_cast<size_t>(letter)];
    if (word < 0 || word >= static_cast<int>(page.size())) return nullptr;
    return &page[static_cast<size_t>(word)];
}

// A zero pair with an empty string still names the first word of the first page; only
// messageCurrentWord says how many positions count.
void RuneMessage::Clear() {
    messageLetter.fill(0);
    messageWord.fill(0);
    for (auto& s : messageStr) s.clear();
    messageCurrentWord = 0;
    replaceIcons = false;
}

void RuneMessage::CopyFrom(const RuneMessage& other) {
    messageLetter = other.messageLetter;
    messageWord = other.messageWord;
    messageStr = other.messageStr;
    messageCurrentWord = other.messageCurrentWord;
    replaceIcons = other.replaceIcons;
}

// Stores the raw text first, so a miss simply leaves it in place. The match is exact, so
// `wordLower` must already be in the form Lower gives, and messageCurrentWord is left to the
// caller.
void RuneMessage::MapEnglishMessageToDictionary(int i, const std::string& message, const std::string& wordLower) {
    if (i < 0 || i >= MAX_WORDS) return;
    messageStr[static_cast<size_t>(i)] = message;
    for (size_t l = 0; l < words.size(); ++l)
        for (size_t k = 0; k < words[l].size(); ++k)
            if (words[l][k].engTextStr == wordLower) {
                messageLetter[static_cast<size_t>(i)] = static_cast<int>(l);
                messageWord[static_cast<size_t>(i)] = static_cast<int>(k);
                messageStr[static_cast<size_t>(i)].clear();
                return;
            }
}

const DictionaryWord* RuneMessage::WordAt(int i) const {
    if (i < 0 || i >= MAX_WORDS || !messageStr[static_cast<size_t>(i)].empty()) return nullptr;
    return Word(messageLetter[static_cast<size_t>(i)], messageWord[static_cast<size_t>(i)]);
}

// A raw word has no dictionary entry and so never ends a sentence, even when its text finishes
// with a mark.
bool RuneMessage::EndsSentence(int i) const {
    const DictionaryWord* w = WordAt(i);
    if (!w || w->locText.empty()) return false;
    const char c = w->locText[0];
    return c == '!' || c == '.' || c == '?';
}

std::string RuneMessage::ShownText(int i) const {
    if (i < 0 || i >= MAX_WORDS) return {};
    if (!messageStr[static_cast<size_t>(i)].empty()) return messageStr[static_cast<size_t>(i)];
    const DictionaryWord* w = WordAt(i);
    if (!w) return {};
    return i == 0 || EndsSentence(i - 1) ? w->fLocText : w->locText;
}

std::string RuneMessage::EnglishText() const {
    std::string out;
    const int n = std::clamp(messageCurrentWord, 0, MAX_WORDS);
    for (int i = 0; i < n; ++i) {
        std::string word;
        if (!messageStr[static_cast<size_t>(i)].empty()) {
            word = messageStr[static_cast<size_t>(i)];
        } else if (const DictionaryWord* w = WordAt(i)) {
            word = i == 0 || EndsSentence(i - 1) ? w->fEngText : w->engText;
        }
        // Marks get a blank before them as well: "hello", ".", "friend" become "Hello . Friend".
        if (i > 0) out += ' ';
        out += word;
    }
    return out;
}

// Measures all words first, because centring and shrinking need the line widths, then draws each
// word with its runes above it.
void RuneMessage::Draw(Player* player, Rectangle dRect, int tL, float alpha, float messageAlpha, float scale) const {
    const int n = std::clamp(messageCurrentWord, 0, MAX_WORDS);
    if (n == 0) return;
    tL = tL == 2 ? 2 : 1;
    // Five words on two lines split into two and three; a single word gives 0 and goes to the
    // second line.
    const int split = tL == 2 ? n / 2 : n;
    std::array<float, MAX_WORDS> w{};
    std::array<std::string, MAX_WORDS> shown, runes;
    float line[2] = {0, 0};
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        shown[k] = ShownText(i);
        const DictionaryWord* d = WordAt(i);
        runes[k] = d ? d->engText : messageStr[k];
        // Each word's column is as wide as the wider of its runes and its text, so neighbours do
        // not run into each other.
        w[k] = std::max(Text::GetRuneSpace(runes[k], 0.55f), PlainWidth(shown[k], 0.44f * 0.8f));
        line[i >= split && tL == 2 ? 1 : 0] += (w[k] + 50) * scale;
    }
    float f = 1;
    // On a single line, a width of 1000 at scale 1 gives f = 0.8, which shrinks words and gaps
    // alike.
    if (line[0] > 800 * scale) {
        f = 800 * scale / line[0];
        line[0] = 0;
        for (int i = 0; i < n; ++i) line[0] += (w[static_cast<size_t>(i)] + 50) * f * scale;
    }
    const float cx = dRect.X + dRect.Width / 2.0f;
    Vector2 pen{cx - (line[0] - 50) / 2, dRect.Y + 130 * scale + (tL == 2 ? 5 * scale : 0)};
    const Color col{1, 1, 1, alpha * messageAlpha};
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const bool second = tL == 2 && i >= split;
        if (second && i == split) pen = Vector2{cx - (line[1] - 50) / 2, pen.Y + 32 * scale};
        const float size = (tL == 2 ? 0.55f : 0.65f) * f * scale;
        if (replaceIcons && !messageStr[k].empty()) {
            std::string t = shown[k];
            Text::DrawText(t, pen, col, size, Text::ALIGN_LEFT, PlayerMgr::ProfileOf(player), Text::REPLACE_ICONS_GAME);
        } else {
            DrawPlain(shown[k], pen, col, size * 0.8f);
        }
        const float half = PlainWidth(shown[k], 0.44f * 0.8f) / 2 * scale;
        Text::DrawRunes(runes[k], Vector2{pen.X + half, pen.Y - (tL == 2 ? 85 : 35) * scale + (second ? 10 * scale : 0)},
                        col, 0.65f * f * scale, Text::ALIGN_CENTER);
        pen.X += (w[k] + 50) * f * scale;
    }
}
