#include "bank_lint.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/encoding.h"
#include "formats/joined.h"

namespace kvz::bank {
namespace {

// Cyrillic capitals Ѐ..Я and small letters а..џ, the two blocks the
// encoding's letters come from.
constexpr char32_t firstCapital = 0x400;
constexpr char32_t firstSmall = 0x430;
constexpr char32_t lastSmall = 0x45F;
constexpr char32_t capitalsBeforeA = 0x10;  // Ѐ..Џ, whose small forms lie at ѐ..џ
constexpr char32_t smallOffset = 0x20;      // А..Я to а..я
constexpr char32_t smallOffsetOfFirst = 0x50;

// A stem shared by two words is their common beginning: at least this many
// letters, or the whole of the shorter word when it is shorter still, and
// never fewer than minStem.
constexpr size_t sharedStem = 4;
constexpr size_t minStem = 3;

// Nearly the same question texts: at least 4 in 5 of their word stems (the
// first nearStemLength letters of each word) in common, counted over at
// least nearMinStems stems, so that short texts of one pattern ("На којој
// реци лежи ...?") that differ in their subject are not taken for copies.
constexpr size_t nearStemLength = 5;
constexpr size_t nearShareNumerator = 4;
constexpr size_t nearShareDenominator = 5;
constexpr size_t nearMinStems = 8;

// Words that every kind of question uses and that give nothing away.
constexpr std::u32string_view stopWords[] = {
    U"који",  U"која",   U"које",      U"коју",   U"ком",    U"коме",  U"кога",   U"ког",    U"којим",  U"којој",
    U"којем", U"којих",  U"чији",      U"чија",   U"чије",   U"чију",  U"чијем",  U"чиме",   U"чему",   U"шта",
    U"где",   U"када",   U"кад",       U"како",   U"колико", U"зашто", U"докле",  U"одакле", U"куда",   U"или",
    U"при",   U"код",    U"око",       U"пре",    U"после",  U"поред", U"према",  U"преко",  U"кроз",   U"под",
    U"над",   U"испод",  U"изнад",     U"између", U"без",    U"због",  U"године", U"годину", U"година", U"зове",
    U"зову",  U"назива", U"називају",  U"звао",   U"звала",  U"звало", U"био",    U"била",   U"било",   U"били",
    U"биле",  U"бити",   U"јесте",     U"није",   U"нису",   U"још",   U"све",    U"сви",    U"сва",    U"као",
    U"што",   U"али",    U"наведених", U"овај"};

bool isCapital(char32_t c) { return c >= firstCapital && c < firstSmall; }
bool isSmall(char32_t c) { return c >= firstSmall && c <= lastSmall; }
bool isLetter(char32_t c) { return isCapital(c) || isSmall(c); }
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

char32_t toSmall(char32_t c) {
  if (!isCapital(c)) return c;
  return c < firstCapital + capitalsBeforeA ? c + smallOffsetOfFirst : c + smallOffset;
}

std::u32string smallText(std::u32string text) {
  std::transform(text.begin(), text.end(), text.begin(), toSmall);
  return text;
}

// The characters of a text in the program's encoding (a wide letter's
// continuation byte is part of its letter).
std::u32string charactersOf(std::string_view programBytes) {
  const encoding::Utf8Result utf8 = encoding::toUtf8(programBytes);
  std::u32string out;
  size_t pos = 0;
  while (pos < utf8.bytes.size()) {
    auto c = encoding::nextUtf8(utf8.bytes, pos);
    if (!c) break;
    out.push_back(*c);
  }
  return out;
}

std::string utf8Of(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) encoding::appendUtf8(out, c);
  return out;
}

std::string quotedField(std::string_view programBytes) { return joined({"\"", displayText(programBytes), "\""}); }

// The words of a text in small letters: runs of letters, and of digits too
// when withDigits.
std::vector<std::u32string> wordsOf(std::string_view programBytes, bool withDigits) {
  std::vector<std::u32string> words;
  std::u32string word;
  for (char32_t c : charactersOf(programBytes)) {
    if (isLetter(c) || (withDigits && isDigit(c))) {
      word.push_back(toSmall(c));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The words that can carry a giveaway: three letters or more, no stop words.
std::vector<std::u32string> contentWords(std::string_view programBytes) {
  std::vector<std::u32string> words = wordsOf(programBytes, false);
  std::erase_if(words, [](const std::u32string& w) {
    return w.size() < minStem || std::find(std::begin(stopWords), std::end(stopWords), w) != std::end(stopWords);
  });
  return words;
}

bool shareStem(const std::u32string& a, const std::u32string& b) {
  const size_t shorter = std::min(a.size(), b.size());
  size_t common = 0;
  while (common < shorter && a[common] == b[common]) ++common;
  return common >= minStem && common >= std::min(sharedStem, shorter);
}

// The first word of the question that shares a stem with a word of answer.
std::optional<std::u32string> sharedWord(const std::vector<std::u32string>& questionWords, std::string_view answer) {
  const std::vector<std::u32string> answerWords = contentWords(answer);
  for (const std::u32string& q : questionWords)
    for (const std::u32string& a : answerWords)
      if (shareStem(q, a)) return q;
  return std::nullopt;
}

int fieldLine(const Question& q, size_t field) {
  if (field == 0) return q.line;
  const size_t answer = field - 1;
  return answer < q.answerLines.size() ? q.answerLines[answer] : q.line;
}

// The question and the answers as fields 0, 1, ...
size_t fieldCount(const Question& q) { return q.answers.size() + 1; }
const std::string& fieldText(const Question& q, size_t field) { return field == 0 ? q.question : q.answers[field - 1]; }
std::string fieldName(size_t field) { return field == 0 ? "question" : "answer"; }

bool isPunctuation(char32_t c) { return c == U',' || c == U'.' || c == U';' || c == U':' || c == U'?' || c == U'!'; }

constexpr std::u32string_view ellipsis = U"...";

using Faults = std::set<std::string>;  // each kind of fault once per text

// Whether the characters at i and after it are part of an ellipsis.
bool withinEllipsis(const std::u32string& text, size_t i) {
  return text.compare(i, ellipsis.size(), ellipsis) == 0 ||
         (i > 0 && text.compare(i - 1, ellipsis.size(), ellipsis) == 0) ||
         (i >= 2 && text.compare(i - 2, ellipsis.size(), ellipsis) == 0);
}

// Blanks and punctuation at the character i and the one after it.
void findPairFaults(const std::u32string& text, size_t i, Faults& faults) {
  const char32_t c = text[i];
  const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
  if (c == U' ' && next == U' ') faults.insert("has two blanks in a row");
  if (c == U' ' && isPunctuation(next)) faults.insert("has a blank before '" + utf8Of({&next, 1}) + "'");
  if ((c == U',' || c == U';') && isLetter(next)) faults.insert("has no blank after '" + utf8Of({&c, 1}) + "'");
  if (isPunctuation(c) && isPunctuation(next) && !withinEllipsis(text, i))
    faults.insert("has doubled punctuation '" + utf8Of(text.substr(i, 2)) + "'");
}

// A quotation mark at i: opening or closing by turns, with no blank inside.
void findQuoteFaults(const std::u32string& text, size_t i, bool& insideQuotes, Faults& faults) {
  if (text[i] != U'"') return;
  const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
  insideQuotes = !insideQuotes;
  if (insideQuotes && next == U' ') faults.insert("has a blank after an opening quotation mark");
  if (!insideQuotes && i > 0 && text[i - 1] == U' ') faults.insert("has a blank before a closing quotation mark");
}

// How the text begins and ends; a question ends in a question mark.
void findEndFaults(const std::u32string& text, size_t field, Faults& faults) {
  if (!text.empty() && text.front() == U' ') faults.insert("starts with a blank");
  if (!text.empty() && text.back() == U' ') faults.insert("ends with a blank");
  if (!text.empty() && (text.back() == U',' || text.back() == U';' || text.back() == U':'))
    faults.insert("ends in '" + utf8Of(text.substr(text.size() - 1)) + "'");
  if (field == 0) {
    const bool endsInQuestionMark = text.ends_with(U"?") || text.ends_with(U"?\"");
    if (!endsInQuestionMark) faults.insert("does not end in a question mark");
  }
}

void reportSpacing(const Question& q, size_t field, Diagnostics& problems) {
  const std::string& bytes = fieldText(q, field);
  const std::u32string text = charactersOf(bytes);
  Faults faults;
  findEndFaults(text, field, faults);
  bool insideQuotes = false;
  for (size_t i = 0; i < text.size(); ++i) {
    findPairFaults(text, i, faults);
    findQuoteFaults(text, i, insideQuotes, faults);
  }
  for (const std::string& fault : faults)
    problems.push_back({q.file, fieldLine(q, field), fieldName(field) + " " + quotedField(bytes) + " " + fault});
}

bool isStopWord(const std::u32string& w) {
  return std::find(std::begin(stopWords), std::end(stopWords), w) != std::end(stopWords);
}

// ---- Pairs that spoil each other ----

// An inflected form of a word starts with the word less its ending (the last
// two letters of a word of at least longWord letters, keeping at least
// longWordStem; the last letter of a shorter one of more than minStem) and is
// at most inflectionMaxExtra letters longer: "Берлински" is named by
// "Берлинског", "Нишава" by "Нишави". A number names only itself.
constexpr size_t longWord = 5;
constexpr size_t longWordStem = 4;
constexpr size_t longWordEnding = 2;
constexpr size_t inflectionMaxExtra = 3;

bool isNumber(const std::u32string& w) { return isDigit(w.front()); }

bool namesWord(const std::u32string& word, const std::u32string& form) {
  if (isNumber(word)) return form == word;
  size_t stem = word.size();
  if (stem >= longWord)
    stem = std::max(longWordStem, stem - longWordEnding);
  else if (stem > minStem)
    --stem;
  return form.size() <= word.size() + inflectionMaxExtra && form.compare(0, stem, word, 0, stem) == 0;
}

using Words = std::vector<std::u32string>;

// Every word of answer stands, in some form, among words.
bool names(const Words& answer, const Words& words) {
  if (answer.empty()) return false;
  return std::all_of(answer.begin(), answer.end(), [&](const std::u32string& w) {
    return std::any_of(words.begin(), words.end(), [&](const std::u32string& x) { return namesWord(w, x); });
  });
}

void append(Words& words, std::string_view programBytes) {
  Words more = wordsOf(programBytes, true);
  words.insert(words.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

struct SpoilerView {
  const Question* question = nullptr;
  Words answer;  // the words that name the right answer: content words and numbers
  Words text;    // the question's words
  Words wrong;   // the wrong choices' words
  Words all;     // every word of the record
  bool distinctive = false;
  bool named = false;  // the answer has a word of letters, not only numbers
};

SpoilerView spoilerView(const Question& q) {
  SpoilerView v;
  v.question = &q;
  v.answer = wordsOf(q.answers.front(), true);
  std::erase_if(v.answer,
                [](const std::u32string& w) { return !isNumber(w) && (w.size() < minStem || isStopWord(w)); });
  v.named = std::any_of(v.answer.begin(), v.answer.end(), [](const std::u32string& w) { return !isNumber(w); });
  append(v.text, q.question);
  for (size_t a = 1; a < q.answers.size(); ++a) append(v.wrong, q.answers[a]);
  v.all = v.text;
  v.all.insert(v.all.end(), v.wrong.begin(), v.wrong.end());
  append(v.all, q.answers.front());
  return v;
}

std::string placeOf(const Question& q) { return q.file + ":" + std::to_string(q.line); }

// The mark of one question of the pair that names the other's right answer.
const ReviewMark* markFor(const Question& marked, const Question& other) {
  for (const ReviewMark& m : marked.reviewed)
    if (m.answer == other.answers.front()) return &m;
  return nullptr;
}

struct StemSet {
  std::set<std::u32string> stems;
  const Question* question;
};

}  // namespace

void lintQuotes(const Question& q, Diagnostics& problems) {
  for (size_t f = 0; f < fieldCount(q); ++f) {
    const std::string& text = fieldText(q, f);
    if (std::count(text.begin(), text.end(), '"') % 2 != 0)
      problems.push_back(
          {q.file, fieldLine(q, f), fieldName(f) + " " + quotedField(text) + " has an unpaired quotation mark"});
  }
}

void lintCapitals(const Question& q, Diagnostics& problems) {
  std::set<std::u32string> folded;
  for (const std::string& a : q.answers) folded.insert(smallText(charactersOf(a)));
  if (folded.size() < q.answers.size()) return;  // the choices differ only in case: case is the question
  for (size_t a = 0; a < q.answers.size(); ++a) {
    const std::u32string text = charactersOf(q.answers[a]);
    const size_t first = !text.empty() && text.front() == U'"' ? 1 : 0;
    if (first < text.size() && isSmall(text[first]))
      problems.push_back(
          {q.file, fieldLine(q, a + 1),
           "answer " + quotedField(q.answers[a]) + " starts with a small letter; answers start with a capital"});
  }
}

void lintSpacing(const Question& q, Diagnostics& problems) {
  for (size_t f = 0; f < fieldCount(q); ++f) reportSpacing(q, f, problems);
}

void lintGiveaway(const Question& q, Diagnostics& problems) {
  if (q.answers.empty()) return;
  const std::vector<std::u32string> questionWords = contentWords(q.question);
  const auto word = sharedWord(questionWords, q.answers.front());
  if (!word) return;
  for (size_t a = 1; a < q.answers.size(); ++a)
    if (sharedWord(questionWords, q.answers[a])) return;
  Diagnostic d{q.file, q.line,
               "the right answer " + quotedField(q.answers.front()) + " is the only choice that shares a stem with \"" +
                   utf8Of(*word) + "\" of the question: it gives itself away"};
  d.warning = true;
  problems.push_back(std::move(d));
}

void lintNearDuplicates(const Group& group, Diagnostics& problems) {
  std::vector<StemSet> sets;
  sets.reserve(group.questions.size());
  for (const Question& q : group.questions) {
    StemSet s{{}, &q};
    for (const std::u32string& w : wordsOf(q.question, true)) s.stems.insert(w.substr(0, nearStemLength));
    sets.push_back(std::move(s));
  }
  for (size_t j = 1; j < sets.size(); ++j) {
    for (size_t i = 0; i < j; ++i) {
      size_t common = 0;
      for (const std::u32string& s : sets[j].stems) common += sets[i].stems.count(s);
      const size_t all = sets[i].stems.size() + sets[j].stems.size() - common;
      if (all < nearMinStems || common * nearShareDenominator < all * nearShareNumerator) continue;
      const Question& later = *sets[j].question;
      const Question& earlier = *sets[i].question;
      problems.push_back({later.file, later.line,
                          "question " + quotedField(later.question) + " is nearly the same as " +
                              quotedField(earlier.question) + " at " + earlier.file + ":" +
                              std::to_string(earlier.line)});
      break;
    }
  }
}

namespace {

std::vector<SpoilerView> spoilerViews(std::span<const Group* const> groups) {
  std::vector<SpoilerView> views;
  for (const Group* g : groups)
    for (const Question& q : g->questions)
      if (!q.answers.empty()) views.push_back(spoilerView(q));
  for (SpoilerView& v : views) {
    const auto naming =
        std::count_if(views.begin(), views.end(), [&](const SpoilerView& o) { return names(v.answer, o.all); });
    v.distinctive = naming > 0 && static_cast<size_t>(naming) <= distinctiveMaxQuestions;
  }
  return views;
}

// How two questions spoil each other: one names the other's answer (reported
// where the answer stands), or their choices hold each other's answers.
struct SpoilingPair {
  const SpoilerView* giver = nullptr;
  const SpoilerView* spoiled = nullptr;
  bool swapped = false;
};

std::optional<SpoilingPair> spoilingPairOf(const SpoilerView& a, const SpoilerView& b) {
  if (a.distinctive && names(a.answer, b.text)) return SpoilingPair{&b, &a};
  if (b.distinctive && names(b.answer, a.text)) return SpoilingPair{&a, &b};
  // Years and dates are wrong choices of many questions; only names
  // swapped between two records tie them together.
  if (a.distinctive && b.distinctive && a.named && b.named && names(a.answer, b.wrong) && names(b.answer, a.wrong))
    return SpoilingPair{nullptr, nullptr, true};
  return std::nullopt;
}

// Reviewed pairs warn only, unless unreviewed pairs are to fail the check.
void reportLint(Diagnostics& problems, bool unreviewedFails, const std::string& file, int line, std::string message) {
  Diagnostic d{file, line, std::move(message)};
  d.warning = !unreviewedFails;
  problems.push_back(std::move(d));
}

std::string reviewHint(const Question& other) {
  return "; rewrite one of them, or mark the pair reviewed with \"= " + displayText(other.answers.front()) +
         " | <why it may stay>\" under this question";
}

void reportSpoilingPair(const Question& qa, const Question& qb, const SpoilingPair& pair, bool unreviewedFails,
                        Diagnostics& problems) {
  if (pair.giver) {
    const Question& at = *pair.giver->question;
    const Question& other = *pair.spoiled->question;
    reportLint(problems, unreviewedFails, at.file, at.line,
               "question " + quotedField(at.question) + " names " + quotedField(other.answers.front()) +
                   ", the right answer of " + quotedField(other.question) + " at " + placeOf(other) +
                   reviewHint(other));
    return;
  }
  reportLint(problems, unreviewedFails, qb.file, qb.line,
             "the choices of " + quotedField(qb.question) + " and of " + quotedField(qa.question) + " at " +
                 placeOf(qa) + " hold each other's right answers " + quotedField(qb.answers.front()) + " and " +
                 quotedField(qa.answers.front()) + reviewHint(qa));
}

void reportUnusedMarks(const std::vector<SpoilerView>& views, const std::set<const ReviewMark*>& used,
                       bool unreviewedFails, Diagnostics& problems) {
  for (const SpoilerView& v : views)
    for (const ReviewMark& m : v.question->reviewed)
      if (!used.contains(&m))
        reportLint(problems, unreviewedFails, v.question->file, m.line,
                   "review mark \"= " + displayText(m.answer) +
                       "\" names no question that this one spoils or is spoiled by; remove it");
}

}  // namespace

void lintSpoilers(std::span<const Group* const> groups, bool unreviewedFails, Diagnostics& problems) {
  const std::vector<SpoilerView> views = spoilerViews(groups);
  std::set<const ReviewMark*> used;
  for (size_t j = 1; j < views.size(); ++j) {
    for (size_t i = 0; i < j; ++i) {
      const std::optional<SpoilingPair> pair = spoilingPairOf(views[i], views[j]);
      if (!pair) continue;
      const Question& qa = *views[i].question;
      const Question& qb = *views[j].question;
      const ReviewMark* mark = markFor(qa, qb);
      if (!mark) mark = markFor(qb, qa);
      if (mark)
        used.insert(mark);
      else
        reportSpoilingPair(qa, qb, *pair, unreviewedFails, problems);
    }
  }
  reportUnusedMarks(views, used, unreviewedFails, problems);
}

void lintGroup(const Group& group, Diagnostics& problems) {
  for (const Question& q : group.questions) {
    lintQuotes(q, problems);
    lintCapitals(q, problems);
    lintSpacing(q, problems);
    lintGiveaway(q, problems);
  }
  lintNearDuplicates(group, problems);
}

}  // namespace kvz::bank
