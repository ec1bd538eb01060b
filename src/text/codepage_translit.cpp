// Text to code page 437: ICU normalises and romanises, iconv stands in for the symbols ICU leaves.
#include "text/codepage_translit.h"

#include <iconv.h>
#include <locale.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "text/codepage.h"
#include "text/romanisation.h"

namespace songbin {

namespace {

constexpr char32_t kNullSymbol = 0x2400;
// The runs remembered with their bytes; past this many the memory starts again.
constexpr std::size_t kRunsKnown = 1 << 16;

bool IsControl(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
}

// Code page 437 holds a few Greek letters, as symbols (α, Σ, π, τ, Ω ...): one of them alone is
// that symbol, but in a Greek word it is a letter of the word, romanised with the others.
bool IsGreek(char32_t cp) {
  return (cp >= 0x0370 && cp < 0x0400) || (cp >= 0x1F00 && cp < 0x2000);
}

// Whether the Greek letters from `i` on hold one that code page 437 lacks: the word is Greek text
// then, not a row of symbols.
bool GreekWordAt(std::string_view utf8, std::size_t i) {
  while (i < utf8.size()) {
    const char32_t cp = NextUtf8(utf8, i);
    if (!IsGreek(cp)) return false;
    if (!UnicodeToCp437(cp)) return true;
  }
  return false;
}

UScriptCode ScriptOf(char32_t cp) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(cp), &status);
  return U_SUCCESS(status) ? script : USCRIPT_UNKNOWN;
}

// Whether letters of `script` are romanised by ICU: all but Latin's (and Han's, read from a table).
bool IsRomanised(UScriptCode script) {
  return script != USCRIPT_COMMON && script != USCRIPT_INHERITED && script != USCRIPT_LATIN &&
         script != USCRIPT_UNKNOWN && script != USCRIPT_HAN;
}

// The first script of the letters of UTF-8 `run` that ICU romanises; USCRIPT_LATIN when there is
// none.
UScriptCode OtherScript(std::string_view run) {
  for (std::size_t i = AsciiRunLength(run); i < run.size(); i += AsciiRunLength(run.substr(i))) {
    const char32_t cp = NextUtf8(run, i);
    if (cp == kNotUtf8) continue;
    const UScriptCode script = ScriptOf(cp);
    if (IsRomanised(script)) return script;
  }
  return USCRIPT_LATIN;
}

#include "text/han_latin.inc"

// The reading of a Han character as ICU's Han-Latin gives it, in plain letters; nothing for one it
// does not read.
const char* HanReading(char32_t cp) {
  const std::uint32_t key = static_cast<std::uint32_t>(cp) << 11;
  const auto* const end = std::end(kHanCharacters);
  const auto* found = std::lower_bound(std::begin(kHanCharacters), end, key);
  if (found == end || (*found >> 11) != cp) return nullptr;
  return kHanReadings[*found & 0x7FF];
}

// What a romanisation writes beside the letters and leaves out of plain ones: the combining marks
// (accents, macrons, dots below) and the modifier letters for the soft and hard signs, the ayin
// and the hamza.
bool LeftOutOfPlainLetters(char32_t cp) {
  return (cp >= 0x02B9 && cp <= 0x02BF) ||
         u_charType(static_cast<UChar32>(cp)) == U_NON_SPACING_MARK;
}

// A character that is copied as its own byte, or stands alone (a control, the null symbol).
bool StandsAlone(char32_t cp) {
  return cp == kNotUtf8 || IsControl(cp) || cp == kNullSymbol || UnicodeToCp437(cp).has_value();
}

}  // namespace

struct ToCp437::Engines {
  Engines() {
    // iconv's transliteration follows the rules of the C.UTF-8 locale, whatever the user's locale
    // is, so the same text always becomes the same bytes.
    locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    iconv = iconv_open("CP437//TRANSLIT", "UTF-8");
    if (iconv == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error("this system's iconv cannot convert to code page 437");
    UErrorCode status = U_ZERO_ERROR;
    nfc = icu::Normalizer2::getNFCInstance(status);
    nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no normaliser");
  }
  ~Engines() {
    iconv_close(iconv);
    if (locale != static_cast<locale_t>(0)) freelocale(locale);
  }

  // One symbol by iconv; a dash stands for a dash (iconv would make two of the long one).
  std::string BySymbol(char32_t cp) {
    if (cp == 0x2014 || cp == 0x2015) return "-";
    std::string in;
    AppendUtf8(in, cp);
    char out[32];
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    const locale_t previous =
        locale != static_cast<locale_t>(0) ? uselocale(locale) : static_cast<locale_t>(0);
    ::iconv(iconv, nullptr, nullptr, nullptr, nullptr);
    const std::size_t done = ::iconv(iconv, &inPtr, &inLeft, &outPtr, &outLeft);
    if (previous != static_cast<locale_t>(0)) uselocale(previous);
    return done == static_cast<std::size_t>(-1) ? std::string("?") : std::string(out, outPtr - out);
  }

  // `text` in NFC, into `out`; false when it already is (most text), `out` then untouched. Bytes
  // that are not UTF-8 stay as they are, and the text between them is normalised on its own.
  bool Normalised(std::string_view text, std::string& out) {
    // Text of the characters below U+0300 (ASCII, Latin-1, the Latin letters with their accents
    // composed) is its own NFC, and most text is: ICU looks at the rest.
    bool whole = true;
    bool low = true;
    for (std::size_t i = AsciiRunLength(text); i < text.size() && whole;
         i += AsciiRunLength(text.substr(i))) {
      const char32_t cp = NextUtf8(text, i);
      whole = cp != kNotUtf8;
      low = low && cp < 0x300;
    }
    if (whole && low) return false;
    UErrorCode status = U_ZERO_ERROR;
    if (whole && nfc->isNormalizedUTF8(icu::StringPiece(text.data(), text.size()), status) &&
        U_SUCCESS(status))
      return false;
    out.clear();
    icu::StringByteSink<std::string> sink(&out);
    std::size_t start = 0;
    std::size_t i = 0;
    const auto flush = [&](std::size_t end) {
      status = U_ZERO_ERROR;
      nfc->normalizeUTF8(0, icu::StringPiece(text.data() + start, end - start), sink, nullptr,
                         status);
      if (U_FAILURE(status)) out.append(text.substr(start, end - start));
    };
    while (i < text.size()) {
      const std::size_t at = i;
      if (NextUtf8(text, i) != kNotUtf8) continue;
      flush(at);
      out += text[at];
      start = i;
    }
    flush(text.size());
    return true;
  }

  iconv_t iconv;
  locale_t locale;
  const icu::Normalizer2* nfc = nullptr;
  const icu::Normalizer2* nfd = nullptr;
  std::unordered_map<std::string, std::string> known;  // each run met, and its bytes
  std::string normalised;                              // the text being converted, in NFC
};

ToCp437::ToCp437() : ToCp437(&Romanisation) {}

ToCp437::ToCp437(RomanisationSource romanisation)
    : engines_(std::make_unique<Engines>()), romanisation_(romanisation) {}

ToCp437::~ToCp437() = default;

const std::string& ToCp437::Transliterate(std::string_view run) {
  Engines& e = *engines_;
  const std::string key(run);
  if (auto found = e.known.find(key); found != e.known.end()) return found->second;
  if (e.known.size() >= kRunsKnown) e.known.clear();
  // Latin letters and symbols are iconv's, one at a time, as ICU would make them too; a run with
  // a letter of another script is ICU's (whose romanisation takes a moment to make, the first
  // time, and most files never need it).
  // Han characters are read one by one from their table, their readings parted by blanks.
  std::string latin;
  std::string other;  // the part of the run since the last Han character
  const auto endOther = [&] {
    if (other.empty()) return;
    const UScriptCode script = OtherScript(other);
    if (script == USCRIPT_LATIN) {
      latin += other;
    } else {
      // Romanised, then in plain letters.
      icu::UnicodeString text = icu::UnicodeString::fromUTF8(other);
      romanisation_(script).transliterate(text);
      UErrorCode status = U_ZERO_ERROR;
      const icu::UnicodeString decomposed = e.nfd->normalize(text, status);
      for (int32_t at = 0; at < decomposed.length();) {
        const UChar32 cp = decomposed.char32At(at);
        at += U16_LENGTH(cp);
        if (!LeftOutOfPlainLetters(static_cast<char32_t>(cp)))
          AppendUtf8(latin, static_cast<char32_t>(cp));
      }
    }
    other.clear();
  };
  bool afterHan = false;
  for (std::size_t i = 0; i < run.size();) {
    const std::size_t start = i;
    const char32_t cp = NextUtf8(run, i);
    if (cp == kNotUtf8 || ScriptOf(cp) != USCRIPT_HAN) {
      if (afterHan) latin += ' ';
      afterHan = false;
      other.append(run.substr(start, i - start));
      continue;
    }
    endOther();
    if (!latin.empty() && latin.back() != ' ') latin += ' ';
    const char* reading = HanReading(cp);
    latin += reading != nullptr ? reading : "?";
    afterHan = true;
  }
  endOther();
  std::string bytes;
  for (std::size_t i = 0; i < latin.size();) {
    const char32_t cp = NextUtf8(latin, i);
    if (const auto byte = cp == kNotUtf8 || IsControl(cp) ? std::nullopt : UnicodeToCp437(cp))
      bytes += static_cast<char>(*byte);
    else
      bytes += e.BySymbol(cp);
  }
  return e.known.emplace(key, std::move(bytes)).first->second;
}

std::optional<std::string> ToCp437::StandIn(char32_t cp) {
  if (IsControl(cp)) return std::nullopt;
  if (const auto byte = UnicodeToCp437(cp)) return std::string(1, static_cast<char>(*byte));
  std::string one;
  AppendUtf8(one, cp);
  const std::string& becomes = Transliterate(one);
  if (becomes.empty() || becomes.find_first_not_of('?') == std::string::npos) return std::nullopt;
  return becomes;
}

Converted ToCp437::operator()(std::string_view text) {
  Converted converted;
  (*this)(text, converted);
  return converted;
}

void ToCp437::operator()(std::string_view text, Converted& converted) {
  converted.bytes.clear();
  converted.replaced.clear();
  converted.charactersReplaced = 0;
  converted.validUtf8 = true;
  Engines& e = *engines_;
  const std::string_view utf8 = e.Normalised(text, e.normalised) ? e.normalised : text;
  converted.bytes.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Printable ASCII is its own byte in code page 437: taken a run at a time.
    std::size_t plain = i;
    while (plain < utf8.size() && utf8[plain] >= 0x20 && utf8[plain] < 0x7F) ++plain;
    if (plain > i) {
      converted.bytes.append(utf8.substr(i, plain - i));
      i = plain;
      continue;
    }
    const std::size_t start = i;
    const char32_t cp = NextUtf8(utf8, i);
    if (cp == kNotUtf8) {
      converted.validUtf8 = false;
      converted.bytes += '?';
      continue;
    }
    if (cp == kNullSymbol) {
      converted.bytes += '\0';
      continue;
    }
    if (IsControl(cp)) {
      if (cp == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;  // one line end, one blank
      converted.bytes += ' ';
      converted.replaced.emplace_back(std::string(utf8.substr(start, i - start)), " ");
      ++converted.charactersReplaced;
      continue;
    }
    const auto byte = UnicodeToCp437(cp);
    if (byte && !(IsGreek(cp) && GreekWordAt(utf8, i))) {
      converted.bytes += static_cast<char>(*byte);
      continue;
    }
    // The run of characters code page 437 lacks, transliterated together: a word of another
    // script is romanised as a word.
    int characters = 1;
    bool greek = IsGreek(cp);
    while (i < utf8.size()) {
      std::size_t after = i;
      const char32_t next = NextUtf8(utf8, after);
      if (StandsAlone(next) && !(greek && IsGreek(next))) break;
      greek = IsGreek(next);
      i = after;
      ++characters;
    }
    const std::string_view run = utf8.substr(start, i - start);
    const std::string& becomes = Transliterate(run);
    converted.bytes += becomes;
    converted.replaced.emplace_back(std::string(run), Cp437ToUtf8(becomes));
    converted.charactersReplaced += characters;
  }
}

std::optional<std::string> TypedStandIn(char32_t cp) {
  static ToCp437 table;
  return table.StandIn(cp);
}

}  // namespace songbin
