// Writes the steps of the romanisations text/codepage_translit makes: each transliterator the
// program romanises by (Russian by "Russian-Latin/BGN; Any-Latin", Greek by "Greek-Latin/UNGEGN",
// the rest by "Any-Latin", whose romanisation of a run is that of the run's script,
// "<Script>-Latin") taken apart, as the system's ICU makes it, into steps the program makes without
// ICU's registry of transliterators: rule sets (their rules, for createFromRules), normalisations,
// the breaks between words, chains of steps and Any-Latin itself, each with its filter. Making a
// transliterator by its name makes ICU read and case-fold the names of all its transliterators
// first, which takes longer than importing a large file; making the same steps from their rules
// does not.
//
//   make_romanisation_steps OUT.inc
//
// A kind of step the program cannot make is an error here, so that an ICU that builds its
// romanisations otherwise stops the build rather than changing the program's text.
#include <unicode/translit.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::unique_ptr<icu::Transliterator> Made(const std::string& id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
      icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
  if (U_FAILURE(status)) made.reset();
  return made;
}

UClassID ClassOf(const std::string& id) {
  const auto made = Made(id);
  if (!made) throw std::runtime_error("ICU has no " + id);
  return made->getDynamicClassID();
}

class Steps {
 public:
  Steps()
      : compound_(ClassOf("NFD; NFC")),
        normalisation_(ClassOf("NFD")),
        any_(ClassOf("Any-Latin")),
        null_(ClassOf("Null")),
        breaks_(ClassOf("Any-BreakInternal")) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    std::unique_ptr<icu::Transliterator> rules(icu::Transliterator::createFromRules(
        "rules", icu::UnicodeString::fromUTF8("a > b ;"), UTRANS_FORWARD, where, status));
    if (U_FAILURE(status)) throw std::runtime_error("ICU cannot make a rule set");
    rules_ = rules->getDynamicClassID();
  }

  // The steps of `t` (after its own, its elements'), and the number of its first; -1 when it does
  // nothing at all.
  int Add(const icu::Transliterator& t) {
    const UClassID kind = t.getDynamicClassID();
    const std::string id = Utf8(t.getID());
    if (kind == null_) return -1;
    const int filter = Filter(t);
    if (kind == rules_) {
      icu::UnicodeString rules;
      t.toRules(rules, true);
      return Step("kRules", filter, Text(Utf8(rules)), 0);
    }
    if (kind == normalisation_) return Step("kNormalise", filter, Text(NormalForm(id)), 0);
    if (kind == any_) {
      if (id != "Any-Latin")
        throw std::runtime_error("an Any transliterator to another script: " + id);
      return Step("kAnyLatin", filter, 0, 0);
    }
    if (kind == breaks_) return Step("kWordBreaks", filter, 0, 0);
    if (kind != compound_) throw std::runtime_error("a kind of transliterator not known: " + id);
    if (t.countElements() == 1) {
      // ICU gives no element of a chain of one but the chain itself; its rules name the one.
      icu::UnicodeString rules;
      t.toRules(rules, true);
      std::string one = Utf8(rules);
      if (one.rfind("::", 0) != 0 || one.back() != ';' || one.find('[') != std::string::npos)
        throw std::runtime_error("a chain of one not known: " + one);
      const int chain = Step("kChain", filter, 0, 1);
      const auto element = Made(one.substr(2, one.size() - 3));
      if (!element || element->getDynamicClassID() != normalisation_)
        throw std::runtime_error("a chain of one not known: " + one);
      Step("kNormalise", 0, Text(NormalForm(Utf8(element->getID()))), 0);
      return chain;
    }
    const int chain = Step("kChain", filter, 0, 0);
    int count = 0;
    for (int i = 0; i < t.countElements(); ++i) {
      UErrorCode status = U_ZERO_ERROR;
      const icu::Transliterator& element = t.getElement(i, status);
      if (U_FAILURE(status)) throw std::runtime_error("ICU gives no element of " + id);
      if (Add(element) >= 0) ++count;
    }
    steps_[chain].count = count;
    return chain;
  }

  void Write(std::FILE* out) const {
    std::fprintf(out, "constexpr const char* kRomanisationTexts[] = {\n");
    for (const std::string& text : texts_) {
      std::fprintf(out, "    \"");
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (i > 0 && i % 96 == 0) std::fprintf(out, "\"\n    \"");
        if (ch == '"' || ch == '\\') std::fputc('\\', out);
        if (ch == '\n')
          std::fputs("\\n", out);
        else if (ch == '?')
          std::fputs("\\?", out);  // no trigraphs
        else
          std::fputc(ch, out);
      }
      std::fprintf(out, "\",\n");
    }
    std::fprintf(out,
                 "};\n// Each step: its kind, its filter and its text (in kRomanisationTexts),"
                 " and for a chain\n// the number of its steps, which follow it.\n");
    std::fprintf(out, "constexpr RomanisationStep kRomanisationSteps[] = {\n");
    for (const StepLine& step : steps_)
      std::fprintf(out, "    {StepKind::%s, %d, %d, %d},\n", step.kind, step.filter, step.text,
                   step.count);
    std::fprintf(out, "};\n");
  }

 private:
  struct StepLine {
    const char* kind;
    int filter;
    int text;
    int count;
  };

  int Step(const char* kind, int filter, int text, int count) {
    steps_.push_back({kind, filter, text, count});
    return static_cast<int>(steps_.size()) - 1;
  }

  // The number of `text` in the texts, the same text once; texts are ASCII (ICU writes every other
  // character as an escape).
  int Text(const std::string& text) {
    for (unsigned char ch : text)
      if (ch >= 0x80) throw std::runtime_error("a text not in ASCII: " + text);
    const auto [found, added] = textNumbers_.emplace(text, static_cast<int>(texts_.size()));
    if (added) texts_.push_back(text);
    return found->second;
  }

  int Filter(const icu::Transliterator& t) {
    const icu::UnicodeFilter* filter = t.getFilter();
    if (filter == nullptr) return 0;
    if (filter->getDynamicClassID() != icu::UnicodeSet::getStaticClassID())
      throw std::runtime_error("a filter that is not a set, in " + Utf8(t.getID()));
    icu::UnicodeString pattern;
    static_cast<const icu::UnicodeSet*>(filter)->toPattern(pattern, true);
    return Text(Utf8(pattern));
  }

  // The normal form of a normalisation's ID ("NFD(NFC)", "nfkd(nfc)", "Any-NFC"): NFC, NFD, NFKC
  // or NFKD.
  static std::string NormalForm(std::string id) {
    if (const auto dash = id.find('-'); dash != std::string::npos) id.erase(0, dash + 1);
    id = id.substr(0, id.find('('));
    for (char& ch : id)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (id != "NFC" && id != "NFD" && id != "NFKC" && id != "NFKD")
      throw std::runtime_error("a normalisation not known: " + id);
    return id;
  }

  UClassID compound_, normalisation_, any_, null_, breaks_, rules_;
  std::vector<StepLine> steps_;
  std::vector<std::string> texts_{""};  // text 0 is none
  std::map<std::string, int> textNumbers_{{"", 0}};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_romanisation_steps OUT.inc\n");
    return 2;
  }
  try {
    Steps steps;
    const auto add = [&](const std::string& id) {
      const auto made = Made(id);
      if (!made) throw std::runtime_error("ICU has no " + id);
      return steps.Add(*made);
    };
    const int russian = add("Russian-Latin/BGN; Any-Latin");
    const int greek = add("Greek-Latin/UNGEGN");
    const int any = add("Any-Latin");
    // Any-Latin's romanisation of each script, named as Any-Latin names it (by the script's short
    // name, then through Latin). Han is left out: the program reads Han characters from their own
    // table and never gives one to a romanisation.
    std::vector<std::pair<int, int>> scripts;
    for (int script = 0; script < USCRIPT_CODE_LIMIT; ++script) {
      if (script == USCRIPT_LATIN || script == USCRIPT_HAN) continue;
      const std::string name = uscript_getShortName(static_cast<UScriptCode>(script));
      auto made = Made(name + "-Latin");
      if (!made) made = Made(name + "-Latn;Latn-Latin");
      if (made) scripts.emplace_back(script, steps.Add(*made));
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
      std::perror(argv[1]);
      return 1;
    }
    std::fprintf(out, "// Generated by scripts/make_romanisation_steps.cpp from ICU %s.\n",
                 U_ICU_VERSION);
    steps.Write(out);
    std::fprintf(out,
                 "constexpr int kRussianSteps = %d;\nconstexpr int kGreekSteps = %d;\n"
                 "constexpr int kAnyLatinSteps = %d;\n",
                 russian, greek, any);
    std::fprintf(out, "// Any-Latin's romanisation of each script (UScriptCode) it romanises.\n");
    std::fprintf(out, "constexpr std::pair<int, int> kScriptSteps[] = {\n");
    for (const auto& [script, first] : scripts) std::fprintf(out, "    {%d, %d},\n", script, first);
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_romanisation_steps: %s\n", e.what());
    return 1;
  }
}
