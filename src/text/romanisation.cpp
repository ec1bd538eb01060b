// The romanisations, made from their steps. ICU makes a transliterator by its name only after it
// has read and case-folded the names of all its transliterators (some 700), which takes longer
// than importing a large file; here each step is made from what it is instead (a rule set from
// its rules, a normalisation from its normaliser), and the steps that ICU's own classes take
// (a chain, Any-Latin's runs of one script, the breaks between words) do as those classes do, so
// the text is ICU's to the byte.
#include "text/romanisation.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/rep.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace songbin {

namespace {

enum class StepKind {
  kRules,       // a rule set, from its rules
  kNormalise,   // a normalisation: its text is NFC, NFD, NFKC or NFKD
  kChain,       // the steps that follow it, one after the other over the same text
  kAnyLatin,    // each run of one script by that script's romanisation
  kWordBreaks,  // a blank between two words (of letters and marks) that touch
};

struct RomanisationStep {
  StepKind kind;
  int filter;  // the set of characters the step changes, as a pattern; 0 for all
  int text;
  int count;  // a chain's steps
};

#include "text/romanisation_steps.inc"

std::runtime_error NotMade(const char* what, UErrorCode status) {
  return std::runtime_error(std::string("ICU cannot romanise: ") + what + ": " +
                            u_errorName(status));
}

icu::UnicodeString TextOf(int number) {
  return icu::UnicodeString::fromUTF8(kRomanisationTexts[number]);
}

std::unique_ptr<icu::Transliterator> Made(int& at);

// A step of a kind of its own: known to ICU's type checks by an identity of its kind, and copied
// whole.
template <class Kind>
class StepOf : public icu::Transliterator {
 public:
  explicit StepOf(const char16_t* name) : Transliterator(icu::UnicodeString(name), nullptr) {}
  icu::Transliterator* clone() const override { return new Kind(static_cast<const Kind&>(*this)); }
  UClassID getDynamicClassID() const override {
    static char id = 0;
    return &id;
  }
};

// A chain of steps, each over the whole text the one before has left (ICU's compound
// transliterator).
class Chain : public StepOf<Chain> {
 public:
  explicit Chain(std::vector<std::unique_ptr<icu::Transliterator>> steps)
      : StepOf(u"Chain"), steps_(std::move(steps)) {
    int32_t context = 0;
    for (const auto& step : steps_) context = std::max(context, step->getMaximumContextLength());
    setMaximumContextLength(context);
  }
  Chain(const Chain& other) : StepOf(other) {
    for (const auto& step : other.steps_) steps_.emplace_back(step->clone());
  }
  void handleTransliterate(icu::Replaceable& text, UTransPosition& index,
                           UBool incremental) const override {
    const int32_t start = index.start;
    const int32_t limit = index.limit;
    int32_t grown = 0;
    for (const auto& step : steps_) {
      index.start = start;
      if (index.start == index.limit) break;
      const int32_t before = index.limit;
      step->filteredTransliterate(text, index, incremental);
      if (!incremental) index.start = index.limit;
      grown += index.limit - before;
      // Given more text to come, a step works only on what the steps before it have finished.
      if (incremental) index.limit = index.start;
    }
    if (steps_.empty()) index.start = limit;
    index.limit = limit + grown;
  }

 private:
  std::vector<std::unique_ptr<icu::Transliterator>> steps_;
};

// A normal form, a stretch between two boundaries of the normaliser at a time, each replaced only
// where it changes (ICU's normalisation transliterator).
class Normalisation : public StepOf<Normalisation> {
 public:
  explicit Normalisation(const icu::Normalizer2& normaliser)
      : StepOf(u"Normalisation"), normaliser_(normaliser) {}
  void handleTransliterate(icu::Replaceable& text, UTransPosition& index,
                           UBool incremental) const override {
    int32_t start = index.start;
    int32_t limit = index.limit;
    if (start >= limit) return;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString stretch;
    icu::UnicodeString normal;
    UChar32 cp = text.char32At(start);
    do {
      const int32_t from = start;
      stretch.remove();
      do {
        stretch.append(cp);
        start += U16_LENGTH(cp);
      } while (start < limit && !normaliser_.hasBoundaryBefore(cp = text.char32At(start)));
      if (start == limit && incremental && !normaliser_.hasBoundaryAfter(cp)) {
        // What comes next may still change this stretch.
        start = from;
        break;
      }
      normaliser_.normalize(stretch, normal, status);
      if (U_FAILURE(status)) break;
      if (stretch != normal) {
        text.handleReplaceBetween(from, start, normal);
        const int32_t grown = normal.length() - (start - from);
        start += grown;
        limit += grown;
      }
    } while (start < limit);
    index.start = start;
    index.contextLimit += limit - index.limit;
    index.limit = limit;
  }

 private:
  const icu::Normalizer2& normaliser_;
};

// A blank at each boundary of words (by ICU's word breaks) between a letter or mark and another
// (ICU's Any-BreakInternal, which Thai's romanisation takes to part its words).
class WordBreaks : public StepOf<WordBreaks> {
 public:
  WordBreaks() : StepOf(u"WordBreaks") {}
  WordBreaks(const WordBreaks& other) : StepOf(other) {}
  void handleTransliterate(icu::Replaceable& replaceable, UTransPosition& index,
                           UBool incremental) const override {
    const std::lock_guard<std::mutex> hold(mutex_);
    UErrorCode status = U_ZERO_ERROR;
    if (!words_)
      words_.reset(icu::BreakIterator::createWordInstance(icu::Locale::getEnglish(), status));
    if (!words_ || U_FAILURE(status)) return;
    icu::UnicodeString text;
    replaceable.extractBetween(0, replaceable.length(), text);
    words_->setText(text);
    words_->preceding(index.start);
    const auto letterOrMark = [&](int32_t at) {
      return (U_MASK(u_charType(text.char32At(at))) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
    };
    std::vector<int32_t> breaks;
    for (int32_t at = words_->next(); at != icu::BreakIterator::DONE && at < index.limit;
         at = words_->next())
      if (at != 0 && letterOrMark(at - 1) && letterOrMark(at)) breaks.push_back(at);
    const icu::UnicodeString blank(static_cast<UChar>(u' '));
    for (auto at = breaks.rbegin(); at != breaks.rend(); ++at)
      replaceable.handleReplaceBetween(*at, *at, blank);
    const auto grown = static_cast<int32_t>(breaks.size());
    index.contextLimit += grown;
    index.limit += grown;
    index.start = incremental ? (breaks.empty() ? 0 : breaks.back()) + grown : index.limit;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::unique_ptr<icu::BreakIterator> words_;
};

// The romanisation Any-Latin gives a run of `script`; nothing when ICU has none.
const icu::Transliterator* ScriptRomanisation(UScriptCode script) {
  static std::once_flag once[USCRIPT_CODE_LIMIT];
  static std::unique_ptr<icu::Transliterator> made[USCRIPT_CODE_LIMIT];
  if (script < 0 || script >= USCRIPT_CODE_LIMIT || script == USCRIPT_LATIN) return nullptr;
  std::call_once(once[script], [script] {
    const auto* const end = std::end(kScriptSteps);
    const auto* found = std::find_if(std::begin(kScriptSteps), end,
                                     [script](const auto& entry) { return entry.first == script; });
    if (found != end) {
      int at = found->second;
      made[script] = Made(at);
    } else if (script == USCRIPT_HAN) {
      // Han characters are read from their own table and never romanised here; were one to come,
      // it would be made by its name, as ICU makes it.
      UErrorCode status = U_ZERO_ERROR;
      made[script].reset(icu::Transliterator::createInstance(UNICODE_STRING_SIMPLE("Hani-Latin"),
                                                             UTRANS_FORWARD, status));
      if (U_FAILURE(status)) made[script].reset();
    }
  });
  return made[script].get();
}

// Each run of one script, with the common and inherited characters (blanks, digits, marks)
// around it, by its script's romanisation (ICU's Any-Latin).
class AnyLatin : public StepOf<AnyLatin> {
 public:
  AnyLatin() : StepOf(u"AnyLatin") {}
  void handleTransliterate(icu::Replaceable& text, UTransPosition& index,
                           UBool incremental) const override {
    const int32_t allStart = index.start;
    int32_t allLimit = index.limit;
    int32_t textLimit = index.contextLimit;
    int32_t runLimit = index.contextStart;
    while (runLimit != textLimit) {
      // The next run: back over the common characters before it, on over those after it and
      // the characters of its script.
      int32_t runStart = runLimit;
      while (runStart > index.contextStart && Shared(ScriptAt(text, runStart - 1))) --runStart;
      UScriptCode script = USCRIPT_INVALID_CODE;
      for (; runLimit < textLimit; ++runLimit) {
        const UScriptCode next = ScriptAt(text, runLimit);
        if (Shared(next)) continue;
        if (script == USCRIPT_INVALID_CODE)
          script = next;
        else if (next != script)
          break;
      }
      if (runLimit <= allStart) continue;
      const icu::Transliterator* romanisation =
          script == USCRIPT_INVALID_CODE ? nullptr : ScriptRomanisation(script);
      if (romanisation == nullptr) {
        index.start = runLimit;
        continue;
      }
      index.start = std::max(allStart, runStart);
      index.limit = std::min(allLimit, runLimit);
      const int32_t before = index.limit;
      romanisation->filteredTransliterate(text, index, incremental && runLimit >= allLimit);
      const int32_t grown = index.limit - before;
      allLimit += grown;
      runLimit += grown;
      textLimit += grown;
      if (runLimit >= allLimit) break;
    }
    index.limit = allLimit;
  }

 private:
  static UScriptCode ScriptAt(const icu::Replaceable& text, int32_t at) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(text.char32At(at), &status);
  }
  static bool Shared(UScriptCode script) {
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
  }
};

const icu::Normalizer2& Normaliser(const char* form) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string name(form);
  const icu::Normalizer2* normaliser = name == "NFC"    ? icu::Normalizer2::getNFCInstance(status)
                                       : name == "NFD"  ? icu::Normalizer2::getNFDInstance(status)
                                       : name == "NFKC" ? icu::Normalizer2::getNFKCInstance(status)
                                       : name == "NFKD" ? icu::Normalizer2::getNFKDInstance(status)
                                                        : nullptr;
  if (U_FAILURE(status) || normaliser == nullptr) throw NotMade(form, status);
  return *normaliser;
}

// The step at `at` (with the steps of a chain), `at` then past it.
std::unique_ptr<icu::Transliterator> Made(int& at) {
  const RomanisationStep& step = kRomanisationSteps[at++];
  std::unique_ptr<icu::Transliterator> made;
  UErrorCode status = U_ZERO_ERROR;
  switch (step.kind) {
    case StepKind::kRules: {
      UParseError where;
      made.reset(icu::Transliterator::createFromRules(
          UNICODE_STRING_SIMPLE("Rules"), TextOf(step.text), UTRANS_FORWARD, where, status));
      if (U_FAILURE(status) || !made) throw NotMade("rules", status);
      break;
    }
    case StepKind::kNormalise:
      made = std::make_unique<Normalisation>(Normaliser(kRomanisationTexts[step.text]));
      break;
    case StepKind::kChain: {
      std::vector<std::unique_ptr<icu::Transliterator>> steps;
      for (int i = 0; i < step.count; ++i) steps.push_back(Made(at));
      made = std::make_unique<Chain>(std::move(steps));
      break;
    }
    case StepKind::kAnyLatin:
      made = std::make_unique<AnyLatin>();
      break;
    case StepKind::kWordBreaks:
      made = std::make_unique<WordBreaks>();
      break;
  }
  if (step.filter != 0) {
    auto filter = std::make_unique<icu::UnicodeSet>(TextOf(step.filter), status);
    if (U_FAILURE(status)) throw NotMade("filter", status);
    made->adoptFilter(filter.release());
  }
  return made;
}

}  // namespace

const icu::Transliterator& Romanisation(int script) {
  static std::once_flag once[3];
  static std::unique_ptr<icu::Transliterator> made[3];
  static constexpr int kFirstSteps[3] = {kRussianSteps, kGreekSteps, kAnyLatinSteps};
  const int which = script == USCRIPT_CYRILLIC ? 0 : script == USCRIPT_GREEK ? 1 : 2;
  std::call_once(once[which], [which] {
    int at = kFirstSteps[which];
    made[which] = Made(at);
  });
  return *made[which];
}

}  // namespace songbin
