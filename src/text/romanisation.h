#pragma once
// The romanisations of the scripts code page 437 lacks, as ICU's transliterators give them, made
// without ICU's registry of transliterators: from the steps the build reads out of the system's
// ICU (scripts/make_romanisation_steps.cpp), each the first time a run of its script needs it.
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Transliterator;
U_NAMESPACE_END

namespace songbin {

// The romanisation of a run whose first letter that code page 437 lacks is of `script` (a
// UScriptCode): Russian by BGN/PCGN and then ICU's Any-Latin for the letters of other Cyrillic
// alphabets ("Russian-Latin/BGN; Any-Latin"), Greek by UNGEGN ("Greek-Latin/UNGEGN"), every other
// script by Any-Latin, which romanises each run of one script in the text by that script's own
// ("Arab-Latin", "Kana-Latin" ...), as ICU does. Made the first time it is asked for and kept for
// the life of the program; safe to ask for and use from several threads.
const icu::Transliterator& Romanisation(int script);

// Where a run's romanisation is taken from (Romanisation, unless a test gives another).
using RomanisationSource = const icu::Transliterator& (*)(int script);

}  // namespace songbin
