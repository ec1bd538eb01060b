// The romanisations made from their steps give ICU's own text: each letter of every script ICU
// romanises, and real words alone and in fields, converted as an import converts them, once with
// the program's romanisations and once with ICU's transliterators made by their names.
#include "text/romanisation.h"

#include <gtest/gtest.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <memory>
#include <string>
#include <vector>

#include "text/codepage.h"
#include "text/codepage_translit.h"

namespace songbin {
namespace {

std::unique_ptr<icu::Transliterator> ByName(const std::string& id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
      icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
  if (U_FAILURE(status)) made.reset();
  return made;
}

// ICU's transliterators for the runs the program romanises, made by their names.
const icu::Transliterator& IcuRomanisation(int script) {
  static const auto russian = ByName("Russian-Latin/BGN; Any-Latin");
  static const auto greek = ByName("Greek-Latin/UNGEGN");
  static const auto any = ByName("Any-Latin");
  return script == USCRIPT_CYRILLIC ? *russian : script == USCRIPT_GREEK ? *greek : *any;
}

class RomanisationSteps : public testing::Test {
 protected:
  // Both conversions of `text`, the same.
  void ExpectIcus(const std::string& text) {
    const Converted ours = program_(text);
    const Converted icus = icu_(text);
    EXPECT_EQ(ours.bytes, icus.bytes) << text;
    EXPECT_EQ(ours.replaced, icus.replaced) << text;
  }

  ToCp437 program_;
  ToCp437 icu_{&IcuRomanisation};
};

TEST_F(RomanisationSteps, EveryLetterOfEveryScriptIsIcus) {
  int scripts = 0;
  for (int script = 0; script < USCRIPT_CODE_LIMIT; ++script) {
    // The scripts Any-Latin romanises, named as it names them; Han's characters are read from a
    // table of their own.
    const std::string name = uscript_getShortName(static_cast<UScriptCode>(script));
    if (script == USCRIPT_LATIN || script == USCRIPT_HAN ||
        (!ByName(name + "-Latin") && !ByName(name + "-Latn;Latn-Latin")))
      continue;
    ++scripts;
    for (UChar32 cp = 0; cp <= 0x10FFFF; ++cp) {
      UErrorCode status = U_ZERO_ERROR;
      if (uscript_getScript(cp, &status) != script || !u_isalpha(cp)) continue;
      std::string letter;
      AppendUtf8(letter, static_cast<char32_t>(cp));
      ExpectIcus(letter);
    }
  }
  EXPECT_GE(scripts, 20);  // ICU romanises more than twenty scripts
}

TEST_F(RomanisationSteps, RealWordsAloneAndInFieldsAreIcus) {
  const char* const words[] = {
      // Russian, Ukrainian, Serbian, Belarusian
      "Кино",
      "Группа крови",
      "Ёлка",
      "Щелкунчик",
      "Подъезд",
      "ДДТ",
      "Мумий Тролль",
      "Океан Ельзи",
      "Їжак",
      "Ґанок",
      "Києві",
      "Ђорђе Балашевић",
      "Љубав",
      "Џез",
      "Ћирилица",
      "Ўсход",
      "Беларуская",
      // Greek: accents, diaeresis, final sigma, capitals
      "Σωκράτης",
      "Μίκης Θεοδωράκης",
      "Ελευθερία",
      "Ψυχή",
      "Άρης",
      "ΑΘΗΝΑ",
      "Ταΰγετος",
      "λόγος",
      "ΐ",
      "Ὀδυσσεύς",
      // Japanese kana: small tsu, long vowel marks, voiced marks, half-width, with kanji
      "きっと",
      "ちょっと",
      "ラーメン",
      "カップヌードル",
      "ヴァイオリン",
      "ゆうき",
      "ポケモン",
      "ｶﾀｶﾅ",
      "東京ラブストーリー",
      // Korean, Hebrew (with points), Arabic
      "서태지와 아이들",
      "방탄소년단",
      "아리랑",
      "שלום",
      "עברית",
      "הַתִּקְוָה",
      "أم كلثوم",
      "فيروز",
      "السلام عليكم",
      // Indic scripts, Thai (its words parted), and the others
      "नमस्ते",
      "हिन्दी",
      "रवि शंकर",
      "রবীন্দ্রসংগীত",
      "இளையராஜா",
      "తెలుగు",
      "ગુજરાતી",
      "ਪੰਜਾਬੀ",
      "ಕನ್ನಡ",
      "മലയാളം",
      "ଓଡ଼ିଆ",
      "สวัสดีครับ",
      "ภาษาไทย",
      "Հայաստան",
      "ქართული",
      "სიყვარული",
      "ቴዲ አፍሮ",
      "ܣܘܪܝܝܐ",
      "ދިވެހި",
      "မြန်မာ",
      "ㄅㄆㄇ",
      // scripts side by side in one run
      "Кино東京",
      "Ελλάδα-Россия",
      "ГреческийΕλλάδα",
      "Шалом שלום",
      "ソウル서울",
  };
  for (const std::string word : words) {
    ExpectIcus(word);
    ExpectIcus("Live in " + word + " (1987)");
    ExpectIcus("Caf\u00e9 " + word + "s, Vol. 2");
  }
}

}  // namespace
}  // namespace songbin
